#include "app/Globals.h"

eng::Size My_ScreenSize{1024, 768};

int music = 1;
int effects = 1;
int LanguageID = 13;
int which_level = 1;
int hay_hair_sallon = 0;

int isopen_multi_lang = 0;
bool isMultiLanguagePopupOpen = false;
float islevel = 1.0f;
LanguageSelection* lang = nullptr;
LanguageSelection* lang3 = nullptr;

bool issettingverticle = false;
int is_done = 1;

int var_eyeBall = 1;
int var_eyeLiner = 1;
int var_eyeLance = 1;
int var_eyeBraow = 1;
int var_lips = 1;
int var_faceBlush = 6;
int var_eyeShadow = 6;
int ph3_mummy_hair = 1;
int ph3_baby_hair = 1;
int ph3_mummy_dress = 1;
int ph3_baby_dress = 1;
int ph3_muumy_neckless = 6;
int ph3_mummy_cloth_up = 6;

ParticleSetup* ph1_part1 = nullptr;
ParticleSetup* ph1_part2 = nullptr;
ParticleSetup* ph1_part_compl = nullptr;
ParticleSetup* ph2_part1 = nullptr;
ParticleSetup* ph2_part2 = nullptr;
ParticleSetup* ph2_part_full = nullptr;
ParticleSetup* ph3_partical[3] = {nullptr, nullptr, nullptr};
HintAnimation* ph1_hint_pimples[8] = {};
SettingPanal* ph1_settingPanel = nullptr;
SettingPanal* ph2_settingPanel = nullptr;
SettingPanal* ph3_setting = nullptr;
SettingPanal* ph4_setting1 = nullptr;
SettingPanal* ph4_setting2 = nullptr;
eng::Layer* obj3 = nullptr;

void resetLookVariables() {
    var_eyeBall = 1;
    var_eyeLiner = 1;
    var_eyeLance = 1;
    var_eyeBraow = 1;
    var_lips = 1;
    var_faceBlush = 6;
    var_eyeShadow = 6;
    ph3_mummy_hair = 1;
    ph3_baby_hair = 1;
    ph3_mummy_dress = 1;
    ph3_baby_dress = 1;
    ph3_muumy_neckless = 6;
    ph3_mummy_cloth_up = 6;
}

void resetProcessGlobals() {
    My_ScreenSize = eng::Size(1024, 768);
    music = 1;
    effects = 1;
    LanguageID = 13;
    which_level = 1;
    hay_hair_sallon = 0;
    isopen_multi_lang = 0;
    isMultiLanguagePopupOpen = false;
    islevel = 1.0f;
    lang = nullptr;
    lang3 = nullptr;
    issettingverticle = false;
    is_done = 1;
    resetLookVariables();
    ph1_part1 = ph1_part2 = ph1_part_compl = nullptr;
    ph2_part1 = ph2_part2 = ph2_part_full = nullptr;
    for (auto& p : ph3_partical) p = nullptr;
    for (auto& h : ph1_hint_pimples) h = nullptr;
    ph1_settingPanel = ph2_settingPanel = ph3_setting = ph4_setting1 = ph4_setting2 = nullptr;
    obj3 = nullptr;
}
