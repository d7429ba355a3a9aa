// Random touches, drags and back keys over the menus for a few minutes of
// game time: nothing breaks, and the popup flags always match the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "GameTestUtil.h"
#include "app/Globals.h"
#include "common/LanguageSelection.h"
#include "menus/MainScreen.h"
#include "menus/SplashScreen.h"

using gametest::GameTest;

namespace {

// A small generator of its own, so the game's random source keeps its sequence.
struct Lcg {
    uint64_t s;
    uint32_t next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(s >> 33);
    }
    float in(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() % 10000) / 10000.0f; }
};

int popupsOn(eng::Node* layer) {
    int n = 0;
    if (layer)
        for (eng::Node* c : layer->getChildren())
            if (dynamic_cast<LanguageSelection*>(c)) ++n;
    return n;
}

}  // namespace

class MenuMonkeyTest : public GameTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(MenuMonkeyTest, MenusStayConsistent) {
    Lcg rng{GetParam()};
    start(SplashScreen::scene());
    std::set<std::string> seen;
    for (int step = 0; step < 900; ++step) {
        const uint32_t kind = rng.next() % 10;
        if (kind < 6) {
            tap(rng.in(0, 1024), rng.in(0, 768));
        } else if (kind < 8) {
            const float x = rng.in(0, 1024), y = rng.in(0, 768);
            down(x, y);
            frame();
            for (int i = 1; i <= 8; ++i) {
                move(x + rng.in(-30, 30), y + i * rng.in(-25, 25));
                frame();
            }
            up(x, y);
        } else {
            back();
        }
        run(rng.in(0.05f, 0.6f));
        seen.insert(runningName());
        if (!inTransition()) {
            eng::Node* layer = runningLayer();
            ASSERT_NE(layer, nullptr);
            const int popups = popupsOn(layer);
            ASSERT_LE(popups, 1) << runningName();
            ASSERT_EQ(isMultiLanguagePopupOpen, popups == 1) << runningName() << " step " << step;
            if (popups == 0 && isopen_multi_lang == 0) {
                EXPECT_EQ(lang, nullptr);
                EXPECT_EQ(lang3, nullptr);
            }
        }
        ASSERT_GE(which_level, 1);
        ASSERT_LE(which_level, 4);
    }
    // The walk gets past the main screen and the activity selection.
    EXPECT_GT(seen.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MenuMonkeyTest, ::testing::Values(1u, 2u, 3u, 4u));
