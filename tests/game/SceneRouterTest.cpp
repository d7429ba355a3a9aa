// The scene router: every id leads to its own scene class once the game's
// folders have registered, and an id nothing registered changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "GameTestUtil.h"
#include "app/ActivityChain.h"
#include "app/GoogleAnalytics.h"
#include "app/SceneRouter.h"
#include "engine/scene/Scene.h"

using gametest::GameTest;

class SceneRouterTest : public GameTest {};

TEST_F(SceneRouterTest, EveryIdMakesItsOwnScene) {
    const struct {
        SceneId id;
        const char* layer;
    } table[] = {
        {SceneId::Splash, "SplashScreen"},
        {SceneId::Main, "MainScreen"},
        {SceneId::ActivitySelection, "level_screen"},
        {SceneId::CharacterSelection, "charcater_selection"},
        {SceneId::MummySalon, "hair_saloon_mummy_new"},
        {SceneId::BabySalon, "HairSalon"},
        {SceneId::Spa, "ph1_SpaView"},
        {SceneId::MakeUp, "Ph2_MakeUpView"},
        {SceneId::DressUp, "ph3_dressup"},
    };
    for (const auto& row : table) {
        eng::Scene* s = makeScene(row.id);
        ASSERT_NE(s, nullptr) << sceneIdName(row.id);
        // This must hold before front() is called below, which is undefined on an empty list.
        ASSERT_EQ(s->getChildrenCount(), 1u);
        const char* name = s->getChildren().front()->className();
        // className may give null, and a std::string must not be built from a null pointer.
        EXPECT_EQ(std::string(name ? name : ""), row.layer);
        // The scene was never started, so draining the pool lets it go. This comes before the
        // globals are reset, so that each row begins without leftovers of the last.
        eng::ReleasePool::instance().drain();
        resetProcessGlobals();
    }
}

TEST_F(SceneRouterTest, AnUnregisteredIdGivesNoSceneAndOneLogLine) {
    // Registering null takes the maker away. The full registration below puts it back, and the
    // last check shows that the id works again.
    registerScene(SceneId::Spa, nullptr);
    EXPECT_EQ(makeScene(SceneId::Spa), nullptr);
    EXPECT_EQ(count({"\"log\"", "no scene registered for Spa"}), 1u);
    registerGameScenes();
    EXPECT_NE(makeScene(SceneId::Spa), nullptr);
}

// The activity chain holds together: its levels run without a gap from the
// first to the last, each scene has one row, every arrow leads to an activity
// (or the character selection before the salon's chairs) one level on or
// back, and coming back by the other arrow leads to the level just left.
TEST(ActivityChain, ArrowsLeadOneLevelOnOrBackAndAreEachOthersWayBack) {
    int expectedLevel = firstLevel();
    for (const ActivityScene& a : kActivityChain) {
        SCOPED_TRACE(sceneIdName(a.scene));
        EXPECT_TRUE(a.level == expectedLevel || a.level == expectedLevel + 1);
        expectedLevel = a.level;
        EXPECT_EQ(activityScene(a.scene), &a) << "one row a scene";
        EXPECT_EQ(levelEntry(a.level), a.entry) << "the chairs of a level share what the selection opens";
        // Where an arrow leads, as an activity level (the character selection counts as the salon's).
        auto levelOf = [](SceneId s) {
            if (const ActivityScene* row = activityScene(s)) return row->level;
            for (const ActivityScene& b : kActivityChain)
                if (b.entry == s) return b.level;
            return -1;
        };
        if (a.next) {
            EXPECT_EQ(levelOf(*a.next), a.level + 1);
            const ActivityScene* there = activityScene(*a.next);
            ASSERT_NE(there, nullptr);
            ASSERT_TRUE(there->previous.has_value());
            EXPECT_EQ(*there->previous, a.entry) << "the way back";
        } else {
            EXPECT_EQ(a.level, lastLevel()) << "only the last activity has no next";
        }
        if (a.previous) {
            EXPECT_EQ(levelOf(*a.previous), a.level - 1);
        } else {
            EXPECT_EQ(a.level, firstLevel()) << "only the first activity has no previous";
        }
        EXPECT_STREQ(a.selectionPicture, selectionPicture(a.level)) << "one strip picture a level";
        EXPECT_NE(a.screenName, nullptr);
        EXPECT_EQ(analytics::screenName(a.scene), std::string(a.screenName));
    }
    EXPECT_EQ(expectedLevel, lastLevel());
    EXPECT_FALSE(levelEntry(lastLevel() + 1).has_value());
    EXPECT_FALSE(levelEntry(firstLevel() - 1).has_value());
}
