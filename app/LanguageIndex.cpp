#include "app/LanguageIndex.h"

#include <atomic>
#include <string>

#include "app/StoredKeys.h"
#include "bridge/Host.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

// The text of app/Languages.csv, built into the game by the build.
extern const char* const kLanguagesText;

const std::vector<std::string_view>& languageCodes() {
    static const std::vector<std::string_view> codes = [] {
        std::vector<std::string_view> out;
        const std::string_view text = kLanguagesText;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.empty() || line.front() == '#') continue;
            out.push_back(line.substr(0, line.find(',')));
        }
        return out;
    }();
    return codes;
}

int languageCount() { return static_cast<int>(languageCodes().size()); }

int languageIndexOfCode(std::string_view code) {
    const std::vector<std::string_view>& codes = languageCodes();
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return static_cast<int>(i);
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
