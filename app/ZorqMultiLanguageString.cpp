#include "app/ZorqMultiLanguageString.h"

#include "app/Globals.h"
#include "app/LanguageIndex.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/platform/Plist.h"

std::string ZorqMultiLanguageString(const char* key) {
    LanguageID = chosenLanguageID();
    // Read on every call: the table is small and asked for once per main screen.
    eng::PlistValue table = eng::loadPlistFile(eng::resourcePath(kMultiLanguageTable));
    if (table.isNone()) return "";  // the loader has logged why
    const eng::PlistValue& texts = table[key];
    if (!texts.isArray()) {
        eng::log("%s: no texts for \"%s\"", kMultiLanguageTable, key);
        return "";
    }
    const eng::PlistValue& text = texts[static_cast<size_t>(LanguageID)];
    if (text.isNone()) {
        eng::log("%s: \"%s\" has no text for language %d", kMultiLanguageTable, key, LanguageID);
        return "";
    }
    return text.asString();
}
