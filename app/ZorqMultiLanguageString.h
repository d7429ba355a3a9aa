#pragma once
// Localised text: the entry of "MultiLanguage.plist" under `key` for the
// current language. Sets LanguageID to the language it used (the stored
// choice, else the device language). Empty when the table, the key or the
// entry is missing (and the log says which).
#include <string>

inline constexpr const char* kMultiLanguageTable = "MultiLanguage.plist";

std::string ZorqMultiLanguageString(const char* key);
