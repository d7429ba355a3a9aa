#pragma once
// Keys of the stored settings. A missing key reads as its type's default.
// Every write is followed at once by a flush.

// bool, default false: the player has chosen a language in the popup.
inline constexpr const char* kIsLocalAppLanguage = "IsLocalAppLanguage";
// int, default 0: the chosen language index; read only when IsLocalAppLanguage is true.
inline constexpr const char* kMyMultiLanguageID = "MyMultiLanguageID";
// bool, default false: written by the host's advert callbacks, read by nothing in the game.
inline constexpr const char* kIsAdColonyAdAvailable = "isAdColonyAdAvailable";
