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
    // The host makes a fixed number of calls; the game keeps changing scenes
    // until it is done (and at least twice through every scene).
    constexpr int kRounds = 200;
    std::atomic<bool> hostDone{false};
    std::thread host([&] {
        const char* squeezes[] = {"-20", "0", "35", "not a number"};
        for (int i = 0; i < kRounds; ++i) {
            // As often as a busy host might: squeezes every few milliseconds,
            // an advert callback or a back key a few times a second (each
            // advert callback saves the settings on the game's thread).
            bridge::onScaleMyView(squeezes[i % 4]);
            if (i % 40 == 0) bridge::onAdColonyAdAvailable();
            if (i % 40 == 20) bridge::onAdColonyVideoShown();
            if (i % 30 == 10) eng::runOnMainThread([] { eng::Director::instance().handleBackKey(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        hostDone = true;
    });
    const SceneId order[] = {SceneId::Main,      SceneId::ActivitySelection, SceneId::CharacterSelection,
                             SceneId::MummySalon, SceneId::BabySalon,        SceneId::Spa,
                             SceneId::MakeUp,    SceneId::DressUp};
    eng::Director::instance().runWithScene(makeScene(SceneId::Splash));
    run(0.3);
    for (int pass = 0; pass < 2 || !hostDone.load(); ++pass) {
        for (SceneId id : order) {
            eng::Director::instance().replaceScene(makeScene(id));
            run(0.4);
        }
    }
    host.join();
    run(0.2);  // what the host posted last
    EXPECT_TRUE(eng::Settings::instance().hasKey("isAdColonyAdAvailable"));
    EXPECT_GT(count({"\"message\"", "AdColony ad Available"}), 0u);
    EXPECT_GT(count({"\"message\"", "AdColony Video Compelte"}), 0u);
}

}  // namespace
