#pragma once
// The languages of the game, each known by its index in the language list:
// the data file app/Languages.csv (code, own name, title; one row a language,
// in index order), which the build compiles in and the asset generator reads.
#include <string_view>
#include <vector>

// The index of "en" in the list.
inline constexpr int kEnglishLanguageID = 13;

// The two-letter codes, in index order.
const std::vector<std::string_view>& languageCodes();
// How many languages there are (55).
int languageCount();

// Index of a two-letter language code, compared whole against each code in
// order; a code that is not in the list gives 13 (English).
int languageIndexOfCode(std::string_view code);

// The language part of a locale name as the desktop reports it: "pt-BR",
// "pt_BR" and "pt_BR.UTF-8" give "pt"; "fil" stays "fil".
std::string_view languagePartOfLocale(std::string_view locale);

// The device's language index: the host's language code mapped as above.
int getCurrentLanguageID();

// The language to use: the stored choice when the player made one in the
// popup, else the device language. A stored index outside the list (a damaged
// or hand-edited settings file) counts as no choice; it is logged once
// (per damaged value).
int chosenLanguageID();

// True for an index of the list (0..54).
inline bool isValidLanguageID(int id) { return id >= 0 && id < languageCount(); }
