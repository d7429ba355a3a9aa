#pragma once
// The four activities and how they follow one another, said once: which
// scene each one is, its place in the chain (which_level), where its next
// and previous arrows lead, its screen name for analytics, its room and the
// z-order of its settings panel, and its picture on the activity selection's
// strip. The activity selection, the scenes' opening and their arrows all
// read this table; to change the order of the activities, change the rows here.
#include <cstddef>
#include <iterator>
#include <optional>

#include "app/SceneRouter.h"

struct ActivityScene {
    int level;                        // which_level: its place in the chain, from 1
    int salon;                        // hay_hair_sallon while it runs: 0 none, 1 the mother's, 2 the baby's
    SceneId scene;                    // the scene itself
    SceneId entry;                    // what the activity selection opens for this level
    std::optional<SceneId> previous;  // where its previous arrow leads (none: it has none)
    std::optional<SceneId> next;      // where its next arrow leads (none: it has none)
    const char* screenName;           // its analytics screen name
    const char* background;           // the room, centred on the screen
    int panelZ;                       // the settings panel's z-order in the scene
    const char* selectionPicture;     // the level's picture on the activity selection's strip
};

// Every activity scene, in the order of the chain. A level may have more than
// one scene: the salon has a chair for each character, both level 1, and the
// selection opens the character selection for it, which leads to either.
inline constexpr ActivityScene kActivityChain[] = {
    {1, 1, SceneId::MummySalon, SceneId::CharacterSelection, std::nullopt, SceneId::Spa, "DZDU_hairSaloonMummy",
     "ph4_i-pad_bg.png", 1000000, "LevelChar_1.png"},
    {1, 2, SceneId::BabySalon, SceneId::CharacterSelection, std::nullopt, SceneId::Spa, "DZDU_hairSaloonBabby",
     "ph4_i-pad_bg.png", 1000000, "LevelChar_1.png"},
    {2, 0, SceneId::Spa, SceneId::Spa, SceneId::CharacterSelection, SceneId::MakeUp, "DZDU_spaView",
     "ph2_i_pad_bg.png", 10000, "LevelChar_2.png"},
    {3, 0, SceneId::MakeUp, SceneId::MakeUp, SceneId::Spa, SceneId::DressUp, "DZDU_makeUpView", "ph2_i_pad_bg.png",
     10000, "LevelChar_3.png"},
    {4, 0, SceneId::DressUp, SceneId::DressUp, SceneId::MakeUp, std::nullopt, "DZDU_dressUpView",
     "phase3_i-pad_bg.png", 1000, "LevelChar_4.png"},
};

// The row of an activity scene; null for a menu scene.
constexpr const ActivityScene* activityScene(SceneId scene) {
    for (const ActivityScene& a : kActivityChain)
        if (a.scene == scene) return &a;
    return nullptr;
}

// The first and the last level of the chain.
constexpr int firstLevel() { return kActivityChain[0].level; }
constexpr int lastLevel() { return kActivityChain[std::size(kActivityChain) - 1].level; }

// How many levels the chain has.
constexpr int levelCount() { return lastLevel() - firstLevel() + 1; }

// The strip's picture of `level`; null when no activity has it.
constexpr const char* selectionPicture(int level) {
    for (const ActivityScene& a : kActivityChain)
        if (a.level == level) return a.selectionPicture;
    return nullptr;
}

// What the activity selection opens for `level`; none when no activity has it.
constexpr std::optional<SceneId> levelEntry(int level) {
    for (const ActivityScene& a : kActivityChain)
        if (a.level == level) return a.entry;
    return std::nullopt;
}
