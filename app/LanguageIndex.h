#pragma once
// The 55 languages of the game, each known by its index in kLanguageCodes.
#include <array>
#include <string_view>

inline constexpr int kLanguageCount = 55;
inline constexpr int kEnglishLanguageID = 13;

inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en",
    "eo", "es", "et", "fa", "fi", "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka",
    "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru",
    "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh"};

// Index of a two-letter language code, compared whole against each code in
// order; a code that is not in the list gives 13 (English).
int languageIndexOfCode(std::string_view code);

// The language part of a locale name as the desktop reports it: "pt-BR",
// "pt_BR" and "pt_BR.UTF-8" give "pt"; "fil" stays "fil".
std::string_view languagePartOfLocale(std::string_view locale);

// The device's language index: the host's language code mapped as above.
int getCurrentLanguageID();

// The language to use: the stored choice when the player made one in the
// popup, else the device language. A stored index outside 0..54 (a damaged
// or hand-edited settings file) counts as no choice; it is logged once
// (per damaged value).
int chosenLanguageID();

// True for 0..54.
inline bool isValidLanguageID(int id) { return id >= 0 && id < kLanguageCount; }
