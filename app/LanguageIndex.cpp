#include "app/LanguageIndex.h"

#include <atomic>
#include <string>

#include "app/StoredKeys.h"
#include "bridge/Host.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

int languageIndexOfCode(std::string_view code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (kLanguageCodes[static_cast<size_t>(i)] == code) return i;
    return kEnglishLanguageID;
}

std::string_view languagePartOfLocale(std::string_view locale) {
    size_t end = locale.find_first_of("-_.@");
    return end == std::string_view::npos ? locale : locale.substr(0, end);
}

int getCurrentLanguageID() {
    std::string code = bridge::host()->deviceLanguage();
    return languageIndexOfCode(languagePartOfLocale(code));
}

int chosenLanguageID() {
    eng::Settings& s = eng::Settings::instance();
    if (s.getBool(kIsLocalAppLanguage, false)) {
        // A missing key reads as its default, 0; one of another type (text,
        // a real, a bool) or an integer beyond int is no choice at all, as an
        // index out of range is.
        const bool wrongType = s.isStored(kMyMultiLanguageID) && !s.hasInt(kMyMultiLanguageID);
        int stored = s.getInt(kMyMultiLanguageID, 0);
        if (!wrongType && isValidLanguageID(stored)) return stored;
        // Once per damaged value, not on every lookup.
        static std::atomic<int> reported{0};
        static std::atomic<bool> reportedType{false};
        if (wrongType) {
            if (!reportedType.exchange(true))
                eng::log("Stored MyMultiLanguageID is not an integer index; using the device language");
        } else if (reported.exchange(stored) != stored) {
            eng::log("Stored MyMultiLanguageID %d is not a language index; using the device language", stored);
        }
    }
    return getCurrentLanguageID();
}
