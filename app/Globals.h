#pragma once
// Process-wide state shared by the scenes. Lives for the life of the
// process and is never stored (the stored keys are in StoredKeys.h).
// ScalePixels and IsScaleWithAnimation live in app/ViewSqueeze.h, since the
// host writes them from its own thread.
#include "engine/core/Math.h"

namespace eng {
class Layer;
}
class LanguageSelection;
class ParticleSetup;
class HintAnimation;
class SettingPanal;

// Design size, set by start-up: 1024 x 768.
extern eng::Size My_ScreenSize;

// Sound switches: 1 on, 0 off. Each launch starts with both on.
extern int music;
extern int effects;

// Index of the current language (app/LanguageIndex.h); 13 is English.
extern int LanguageID;

// Current activity: 1 hair salon, 2 spa, 3 make-up, 4 dress-up.
extern int which_level;
// Which hair salon is open: 0 none, 1 the mother's, 2 the baby's.
extern int hay_hair_sallon;

// Language popup state.
extern int isopen_multi_lang;          // 1 while the popup is open
extern bool isMultiLanguagePopupOpen;  // the popup exists; screens ignore their own touches
extern float islevel;                  // 0.0 opened from the main screen, 1.0 elsewhere
extern LanguageSelection* lang;        // popup opened from the main screen
extern LanguageSelection* lang3;       // popup opened from the character selection

// Settings panel row layout; every activity scene sets it before making its panel.
extern bool issettingverticle;
// 3 once the dress-up look is finished.
extern int is_done;

// Make-up choices (number of the item chosen; 6 = nothing worn for blush and eye shadow).
extern int var_eyeBall;
extern int var_eyeLiner;
extern int var_eyeLance;
extern int var_eyeBraow;
extern int var_lips;
extern int var_faceBlush;
extern int var_eyeShadow;
// Dress-up choices (6 = nothing worn for the necklace and the over-garment).
extern int ph3_mummy_hair;
extern int ph3_baby_hair;
extern int ph3_mummy_dress;
extern int ph3_baby_dress;
extern int ph3_muumy_neckless;
extern int ph3_mummy_cloth_up;

// Components of the running activity scene, reachable from its other methods
// and from its settings panel. Null outside their scenes' lifetime.
extern ParticleSetup* ph1_part1;
extern ParticleSetup* ph1_part2;
extern ParticleSetup* ph1_part_compl;
extern ParticleSetup* ph2_part1;
extern ParticleSetup* ph2_part2;
extern ParticleSetup* ph2_part_full;
extern ParticleSetup* ph3_partical[3];      // entries 1 and 2 are used
extern HintAnimation* ph1_hint_pimples[8];  // entries 1 to 6 are used
extern SettingPanal* ph1_settingPanel;
extern SettingPanal* ph2_settingPanel;
extern SettingPanal* ph3_setting;
extern SettingPanal* ph4_setting1;
extern SettingPanal* ph4_setting2;
extern eng::Layer* obj3;

// Puts every make-up and dress-up choice back to its initial value (the main
// screen does this on every entry, together with which_level = 1).
void resetLookVariables();

// Every variable above back to its value at load (tests; a fresh process).
void resetProcessGlobals();
