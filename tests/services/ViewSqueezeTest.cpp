#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <thread>

#include "ServiceTestUtil.h"
#include "bridge/ViewSqueeze.h"

namespace {

TEST(ViewSqueeze, StartsAtFullSizeWithNothingPending) {
    // Values at load, before any callback (this test runs in a fresh state
    // only if nothing else touched them; the others restore them).
    EXPECT_FLOAT_EQ(ScalePixels.load(), 100.0f);
    EXPECT_FALSE(IsScaleWithAnimation.load());
}

TEST(ViewSqueeze, ParsesLikeACInteger) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"-20", -20},
        {"99", 99},
        {"+7", 7},
        {"  42", 42},
        {"0", 0},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+-3", 0},
        {"12px", 12},
        {"3.9", 3},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999999999999999999999", INT_MAX},
        {"-00000000000000000000000000000000000000000015", -15},
    };
    for (const Case& c : cases) EXPECT_EQ(squeeze::parseScaleArgument(c.text), c.value) << '"' << c.text << '"';
}

TEST(ViewSqueeze, CallbackStoresNPlusOneRaisesTheFlagAndLogs) {
    struct Case {
        const char* text;
        float pixels;
        const char* log;
    };
    const Case cases[] = {
        {"-20", -19.0f, "-20 View Scale"},
        {"99", 100.0f, "99 View Scale"},
        {"99999999999", 2147483648.0f, "2147483647 View Scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        svctest::TraceCapture trace;
        squeeze::receiveScaleMyView(c.text);
        EXPECT_TRUE(IsScaleWithAnimation.load());
        EXPECT_FLOAT_EQ(ScalePixels.load(), c.pixels);
        EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"log\"", std::string("\"text\":\"") + c.log + "\""}).size(),
                  1u);
        float taken = 0;
        EXPECT_TRUE(squeeze::takeNewSqueeze(taken));
        EXPECT_FLOAT_EQ(taken, c.pixels);
        EXPECT_FALSE(squeeze::takeNewSqueeze(taken));  // applied once
    }
    ScalePixels = 100.0f;
}

// What the host may send, and what the scene then shows: the anchor and the
// share of the height it keeps (never a black line, never past the screen).
TEST(ViewSqueeze, EveryValueLeavesAUsableScene) {
    struct Case {
        const char* text;
        bool taken;         // false: ignored, the scene keeps what it had
        float anchorY, scaleY;
    };
    const Case cases[] = {
        {"-1", true, 1.0f, 0.10f},  // ScalePixels 0
        {"0", true, 1.0f, 0.10f},   // 1 %
        {"1", true, 1.0f, 0.10f},
        {"1e9", true, 1.0f, 0.10f},  // a C integer: 1
        {"2147483647", true, 1.0f, 1.0f},
        {"-2147483648", true, 0.0f, 1.0f},
        {"-20", true, 0.0f, 0.19f},
        {"60", true, 1.0f, 0.61f},
        {"nan", false, 0, 0},
        {"", false, 0, 0},
        {"  ", false, 0, 0},
        {"-", false, 0, 0},
        {"twenty", false, 0, 0},
        {"\xff\x01" "banner", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        ScalePixels = 42.0f;
        svctest::TraceCapture trace;
        squeeze::receiveScaleMyView(c.text);
        float v = 0;
        ASSERT_EQ(squeeze::takeNewSqueeze(v), c.taken);
        if (!c.taken) {
            EXPECT_FLOAT_EQ(ScalePixels.load(), 42.0f);
            EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"log\"", "ScaleMyView: ignored", "not a number"}).size(),
                      1u);
            EXPECT_TRUE(svctest::matching(trace.lines(), {"View Scale"}).empty());
            continue;
        }
        const squeeze::Effect e = squeeze::effectOf(v);
        EXPECT_FLOAT_EQ(e.anchorY, c.anchorY);
        EXPECT_NEAR(e.scaleY, c.scaleY, 1e-6);
        EXPECT_EQ(svctest::matching(trace.lines(), {"View Scale"}).size(), 1u);
    }
    ScalePixels = 100.0f;
}

TEST(ViewSqueeze, EffectPicksTheFixedEdge) {
    auto bottom = squeeze::effectOf(-19.0f);
    EXPECT_FLOAT_EQ(bottom.anchorX, 0.5f);
    EXPECT_FLOAT_EQ(bottom.anchorY, 0.0f);
    EXPECT_FLOAT_EQ(bottom.scaleY, 0.19f);
    auto top = squeeze::effectOf(100.0f);
    EXPECT_FLOAT_EQ(top.anchorY, 1.0f);
    EXPECT_FLOAT_EQ(top.scaleY, 1.0f);
    auto tiny = squeeze::effectOf(1.0f);
    EXPECT_FLOAT_EQ(tiny.scaleY, 0.10f);
    EXPECT_FLOAT_EQ(squeeze::effectOf(std::nanf("")).scaleY, 1.0f);
}

TEST(ViewSqueeze, InitTakesTheCurrentValueAndClearsThePendingFlag) {
    squeeze::receiveScaleMyView("49");
    EXPECT_FLOAT_EQ(squeeze::takeCurrentSqueeze(), 50.0f);
    float v = 0;
    EXPECT_FALSE(squeeze::takeNewSqueeze(v));
    ScalePixels = 100.0f;
}

TEST(ViewSqueeze, AFrameThatSeesTheFlagSeesTheValueThatCameWithIt) {
    // The host thread sends a run of values; every time the game's thread
    // takes the flag it must find one of the values sent (never a torn or
    // stale-before-first value), and the last one taken is the last one sent.
    svctest::TraceCapture quiet;
    constexpr int kSends = 2000;
    std::atomic<bool> done{false};
    std::thread hostThread([&] {
        for (int i = 1; i <= kSends; ++i) squeeze::receiveScaleMyView(std::to_string(i));
        done = true;
    });
    float last = 0;
    bool sawAny = false;
    while (!done || IsScaleWithAnimation.load()) {
        float v;
        if (squeeze::takeNewSqueeze(v)) {
            EXPECT_GE(v, 2.0f);
            EXPECT_LE(v, kSends + 1.0f);
            EXPECT_GE(v, last);  // values only grow in this run
            last = v;
            sawAny = true;
        }
    }
    hostThread.join();
    float v;
    if (squeeze::takeNewSqueeze(v)) last = v;
    EXPECT_TRUE(sawAny);
    EXPECT_FLOAT_EQ(last, kSends + 1.0f);
    ScalePixels = 100.0f;
}

}  // namespace
