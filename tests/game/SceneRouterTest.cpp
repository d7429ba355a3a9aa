// The scene router: every id leads to its own scene class once the game's
// folders have registered, and an id nothing registered changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "GameTestUtil.h"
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
