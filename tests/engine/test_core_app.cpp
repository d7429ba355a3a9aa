// The application object: launch, background and foreground as the host
// reports them, and the frame loop they stop and restart.
#include "engine/app/Application.h"
#include "engine/core/MainThread.h"
#include "test_core_support.h"

using namespace eng;

namespace {

// Each override writes its name down, so `calls` shows which hooks ran and in what order. The
// background and foreground hooks then pass on to the base, so its own handling still runs.
class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        Director::instance().runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Application::applicationDidEnterBackground();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Application::applicationWillEnterForeground();
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST(ApplicationObject, BackgroundStopsTheLoopAndForegroundRestartsIt) {
    // The director is one shared instance, so it is reset before and after the test to keep a
    // scene or frame count from leaking into the next one.
    Director::instance().reset();
    {
        // The inner scope destroys the app before the last check, which expects the instance
        // pointer to be cleared by then.
        TestApp app;
        EXPECT_EQ(Application::getInstance(), &app);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // Launching leaves the scene pending; one frame is needed before it counts as running.
        coretest::frames(1);
        EXPECT_NE(Director::instance().getRunningScene(), nullptr);

        app.enterBackground();
        app.enterBackground();  // reported twice: handled once
        EXPECT_TRUE(app.isInBackground());
        EXPECT_FALSE(Director::instance().isAnimating());
        app.enterForeground();
        app.enterForeground();
        EXPECT_FALSE(app.isInBackground());
        EXPECT_TRUE(Director::instance().isAnimating());
        EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
    Director::instance().reset();
}

TEST(ApplicationObject, WorkPostedFromOtherThreadsRunsAtTheStartOfAFrame) {
    Director::instance().reset();
    Director::instance().runWithScene(Scene::create());
    std::vector<std::string> order;
    runOnMainThread([&] {
        // Runs before the pending scene takes the stage.
        order.push_back(Director::instance().getRunningScene() ? "scene" : "no scene");
    });
    // The frame runs while `order` is still in scope, because the posted lambda holds it by
    // reference.
    coretest::frames(1);
    EXPECT_EQ(order, std::vector<std::string>{"no scene"});
    Director::instance().reset();
}
