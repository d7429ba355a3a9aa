/*
 * Holds the process-wide state in one object and binds each plain name to a field of it, so a
 * write through either is seen through both. The resets assign defaults into that same object.
 */
#include "app/Globals.h"

ProcessGlobals globals;

eng::Size& My_ScreenSize = globals.My_ScreenSize;
int& music = globals.music;
int& effects = globals.effects;
int& LanguageID = globals.LanguageID;
int& which_level = globals.which_level;
int& hay_hair_sallon = globals.hay_hair_sallon;
int& isopen_multi_lang = globals.isopen_multi_lang;
bool& isMultiLanguagePopupOpen = globals.isMultiLanguagePopupOpen;
float& islevel = globals.islevel;
LanguageSelection*& lang = globals.lang;
LanguageSelection*& lang3 = globals.lang3;
bool& issettingverticle = globals.issettingverticle;
int& var_eyeBall = globals.look.var_eyeBall;
int& var_eyeLiner = globals.look.var_eyeLiner;
int& var_eyeLance = globals.look.var_eyeLance;
int& var_eyeBraow = globals.look.var_eyeBraow;
int& var_lips = globals.look.var_lips;
int& var_faceBlush = globals.look.var_faceBlush;
int& var_eyeShadow = globals.look.var_eyeShadow;
int& ph3_mummy_hair = globals.look.ph3_mummy_hair;
int& ph3_baby_hair = globals.look.ph3_baby_hair;
int& ph3_mummy_dress = globals.look.ph3_mummy_dress;
int& ph3_baby_dress = globals.look.ph3_baby_dress;
int& ph3_muumy_neckless = globals.look.ph3_muumy_neckless;
int& ph3_mummy_cloth_up = globals.look.ph3_mummy_cloth_up;

// Assigning in place keeps the references above bound: var_lips reads 1 again and var_faceBlush 6.
void resetLookVariables() { globals.look = {}; }

// Also sets lang and lang3 to null, without releasing what they pointed at.
void resetProcessGlobals() { globals = {}; }
