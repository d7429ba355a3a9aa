// The host calls back on its own thread (the view squeeze, the advert
// callbacks, the back key it hands to the game's thread) while the game's
// thread plays and changes scenes. Built with ThreadSanitizer by
// `tools/setup.sh test`, which fails on any report; in the other builds it
// checks that every callback's effect arrived.
#include <atomic>
#include <chrono>
#include <thread>

#include "app/SceneRouter.h"
#include "bridge/HostCallbacks.h"
#include "engine/core/MainThread.h"
#include "tests/game/GameTestUtil.h"

namespace {

class HostThreadsTest : public gametest::GameTest {};

TEST_F(HostThreadsTest, CallbacksFromTheHostsThreadWhileScenesChange) {
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread host([&] {
        const char* squeezes[] = {"-20", "0", "35", "not a number"};
        for (int i = 0; !stop.load(); ++i) {
            bridge::onScaleMyView(squeezes[i % 4]);
            if (i % 3 == 0) bridge::onAdColonyAdAvailable();
            if (i % 3 == 1) bridge::onAdColonyVideoShown();
            if (i % 7 == 0) eng::runOnMainThread([] { eng::Director::instance().handleBackKey(); });
            rounds.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const SceneId order[] = {SceneId::Main,      SceneId::ActivitySelection, SceneId::CharacterSelection,
                             SceneId::MummySalon, SceneId::BabySalon,        SceneId::Spa,
                             SceneId::MakeUp,    SceneId::DressUp};
    eng::Director::instance().runWithScene(makeScene(SceneId::Splash));
    run(0.3);
    for (int pass = 0; pass < 2; ++pass) {
        for (SceneId id : order) {
            eng::Director::instance().replaceScene(makeScene(id));
            run(0.4);
        }
    }
    stop = true;
    host.join();
    run(0.2);  // what the host posted last
    EXPECT_GT(rounds.load(), 8);
    EXPECT_TRUE(eng::Settings::instance().hasKey("isAdColonyAdAvailable"));
    EXPECT_GT(count({"\"message\"", "AdColony ad Available"}), 0u);
    EXPECT_GT(count({"\"message\"", "AdColony Video Compelte"}), 0u);
}

}  // namespace
