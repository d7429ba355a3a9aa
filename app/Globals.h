#pragma once
// Process-wide state shared by the scenes. Lives for the life of the
// process and is never stored (the stored keys are in StoredKeys.h).
// ScalePixels and IsScaleWithAnimation live in bridge/ViewSqueeze.h, since the
// host writes them from its own thread.
#include "engine/core/Math.h"

class LanguageSelection;

// The make-up and dress-up choices (the number of the item chosen), carried
// between those two scenes. 6 = nothing worn for blush, eye shadow, necklace
// and over-garment. The main screen puts them back with `look = {}`.
struct LookVariables {
    int var_eyeBall = 1;         // eye colour
    int var_eyeLiner = 1;        // eye liner
    int var_eyeLance = 1;        // lashes
    int var_eyeBraow = 1;        // eyebrows
    int var_lips = 1;            // lipstick
    int var_faceBlush = 6;       // blush
    int var_eyeShadow = 6;       // eye shadow
    int ph3_mummy_hair = 1;      // the mother's hair style
    int ph3_baby_hair = 1;       // the baby's hair style
    int ph3_mummy_dress = 1;     // the mother's dress
    int ph3_baby_dress = 1;      // the baby's dress
    int ph3_muumy_neckless = 6;  // the necklace (and the baby's matching face design)
    int ph3_mummy_cloth_up = 6;  // the over-garment
};

// Every process-wide variable with its value at load, said once. Nothing here
// is stored; `globals = {}` is a fresh process (tests).
struct ProcessGlobals {
    eng::Size My_ScreenSize{1024, 768};  // design size, in points; set by start-up

    // Sound switches: 1 on, 0 off. Each launch starts with both on.
    int music = 1;
    int effects = 1;

    int LanguageID = 13;  // index of the current language (app/LanguageIndex.h); 13 is English

    int which_level = 1;      // current activity: 1 hair salon, 2 spa, 3 make-up, 4 dress-up
    int hay_hair_sallon = 0;  // which hair salon is open: 0 none, 1 the mother's, 2 the baby's

    // Language popup state.
    int isopen_multi_lang = 0;              // 1 while the popup is open
    bool isMultiLanguagePopupOpen = false;  // the popup exists; screens ignore their own touches
    float islevel = 1.0f;                   // 0.0 opened from the main screen, 1.0 elsewhere
    LanguageSelection* lang = nullptr;      // popup opened from the main screen
    LanguageSelection* lang3 = nullptr;     // popup opened from the character selection

    bool issettingverticle = false;  // settings panel row layout; every activity scene sets it

    LookVariables look;
};

extern ProcessGlobals globals;

// The names the game uses for them.
extern eng::Size& My_ScreenSize;
extern int& music;
extern int& effects;
extern int& LanguageID;
extern int& which_level;
extern int& hay_hair_sallon;
extern int& isopen_multi_lang;
extern bool& isMultiLanguagePopupOpen;
extern float& islevel;
extern LanguageSelection*& lang;
extern LanguageSelection*& lang3;
extern bool& issettingverticle;
extern int& var_eyeBall;
extern int& var_eyeLiner;
extern int& var_eyeLance;
extern int& var_eyeBraow;
extern int& var_lips;
extern int& var_faceBlush;
extern int& var_eyeShadow;
extern int& ph3_mummy_hair;
extern int& ph3_baby_hair;
extern int& ph3_mummy_dress;
extern int& ph3_baby_dress;
extern int& ph3_muumy_neckless;
extern int& ph3_mummy_cloth_up;

// Puts every make-up and dress-up choice back to its initial value (the main
// screen does this on every entry, together with which_level = 1).
void resetLookVariables();

// Every variable above back to its value at load (tests; a fresh process).
void resetProcessGlobals();
