#include <gtest/gtest.h>

#include "engine/driver/Monkey.h"
#include "engine/driver/Options.h"
#include "engine/driver/Script.h"

using namespace eng;

TEST(DriverScript, TimesMapToTheFirstFrameAtOrAfterThem) {
    struct Case { double t; int64_t frame; };
    for (auto c : {Case{0, 0}, Case{0.5, 30}, Case{1.0 / 60, 1}, Case{0.51, 31}, Case{2, 120}, Case{0.001, 1}})
        EXPECT_EQ(frameForTime(c.t), c.frame) << c.t;
}

TEST(DriverScript, ExpandsTapsAndDragsAndKeepsFileOrder) {
    auto r = parseScript(
        "# comment line\n"
        "0.5 tap 100 200   # trailing comment\n"
        "0.5 back\n"
        "1 drag 0 0 60 30 0.05\n"
        "2 host ScaleMyView -20\n"
        "2 screenshot out dir/shot 1.png\n"
        "3 quit\n");
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    std::vector<std::pair<int64_t, ScriptOp>> got;
    for (auto& e : r.events) got.emplace_back(e.frame, e.op);
    std::vector<std::pair<int64_t, ScriptOp>> want = {
        {30, ScriptOp::Down}, {30, ScriptOp::Back}, {31, ScriptOp::Up},
        {60, ScriptOp::Down}, {61, ScriptOp::Move}, {62, ScriptOp::Move}, {63, ScriptOp::Move}, {63, ScriptOp::Up},
        {120, ScriptOp::Host}, {120, ScriptOp::Screenshot}, {180, ScriptOp::Quit}};
    EXPECT_EQ(got, want);
    // The drag moves along the line and lifts at its end point.
    EXPECT_FLOAT_EQ(r.events[4].x, 20);
    EXPECT_FLOAT_EQ(r.events[4].y, 10);
    EXPECT_FLOAT_EQ(r.events[7].x, 60);
    EXPECT_EQ(r.events[8].name, "ScaleMyView");
    EXPECT_EQ(r.events[8].arg, "-20");
    EXPECT_EQ(r.events[9].name, "out dir/shot 1.png");
}

TEST(DriverScript, BadLinesAreReportedAndSkipped) {
    auto r = parseScript("x tap 1 2\n1 tap 1\n1 fly 2 3\n1 screenshot\n1 host\n2 dump\n");
    EXPECT_EQ(r.errors.size(), 5u);
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].op, ScriptOp::Dump);
    EXPECT_NE(r.errors[0].find("line 1"), std::string::npos);
}

TEST(DriverScript, HostCallbacksWithoutArgument) {
    auto r = parseScript("0 host saveShareCallback\n");
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_FALSE(r.events[0].hasArg);
}

TEST(DriverOptions, ParsesTheContractOptions) {
    const char* argv[] = {"dazzle-duo", "--headless", "--until", "2", "--trace", "-", "--window", "800x600",
                          "--seed", "42", "--monkey=5", "--lang", "fr", "--analytics-endpoint", "http://127.0.0.1:9"};
    std::string err;
    auto o = parseDriverOptions(15, argv, err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_DOUBLE_EQ(*o->until, 2);
    EXPECT_EQ(o->traceFile, "-");
    EXPECT_EQ(o->windowW, 800);
    EXPECT_EQ(o->windowH, 600);
    EXPECT_EQ(*o->seed, 42u);
    EXPECT_EQ(o->monkey, 5);
    EXPECT_EQ(o->lang, "fr");
    EXPECT_EQ(o->analyticsEndpoint, "http://127.0.0.1:9");
}

TEST(DriverOptions, RejectsBadValues) {
    for (auto bad : {std::vector<const char*>{"p", "--until"}, {"p", "--until", "soon"}, {"p", "--window", "800"},
                     {"p", "--window", "0x10"}, {"p", "--seed", "-1"}, {"p", "--frobnicate"}}) {
        std::string err;
        EXPECT_FALSE(parseDriverOptions(static_cast<int>(bad.size()), bad.data(), err)) << bad.back();
        EXPECT_FALSE(err.empty());
    }
}

TEST(DriverMonkey, SameSeedSameGesturesAndTouchesStayPaired) {
    auto a = makeMonkeyEvents(50, 10, 7), b = makeMonkeyEvents(50, 10, 7), c = makeMonkeyEvents(50, 10, 8);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].frame, b[i].frame);
        EXPECT_EQ(a[i].x, b[i].x);
    }
    bool differs = a.size() != c.size();
    for (size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].x != c[i].x;
    EXPECT_TRUE(differs);
    // Every down has its up before the next down; frames never go backwards.
    int open = 0;
    int64_t last = 10;
    for (auto& e : a) {
        EXPECT_GE(e.frame, last);
        last = e.frame;
        EXPECT_TRUE(e.x >= 0 && e.x <= 1024 && e.y >= 0 && e.y <= 768);
        if (e.op == ScriptOp::Down) {
            EXPECT_EQ(open++, 0);
        }
        if (e.op == ScriptOp::Up) {
            EXPECT_EQ(--open, 0);
        }
    }
    EXPECT_EQ(open, 0);
}
