/*
 * Checks how timed input gets from text or a random generator into the frame loop, and how the
 * program reads its options and environment. Script text is parsed into one event per command, and
 * an EventFeed turns these into single downs, moves and ups as it is asked for frame after frame.
 * Seeded random gestures can be added to the same feed and play after the script, with a scripted
 * quit held back until they are done. The remaining tests cover option parsing, the language
 * choice and the default data folder.
 */
#include <gtest/gtest.h>

#include "engine/driver/Monkey.h"
#include "engine/driver/Options.h"
#include "engine/driver/Runner.h"
#include "engine/driver/Script.h"
#include "engine/core/Trace.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

using namespace eng;

namespace {
// Plays a feed to its end, as the driver's frame loop would.
std::vector<ScriptEvent> playAll(EventFeed& feed, int64_t maxFrames = 10'000'000) {
    std::vector<ScriptEvent> out;
    // Several events can fall on one frame, so each frame is drained until the feed has nothing
    // more for it. The frame cap ends the loop if a feed never reports that it is finished.
    for (int64_t f = 0; !feed.finished() && f < maxFrames; ++f)
        while (auto e = feed.next(f)) out.push_back(*e);
    return out;
}
// For scripts that are meant to be valid: a parse problem fails the calling test and shows the
// fatal message or the first bad line. EXPECT is used because ASSERT can't return from a function
// with a result.
std::vector<ScriptEvent> playScript(const std::string& text) {
    auto r = parseScript(text);
    EXPECT_TRUE(r.errors.empty() && r.fatal.empty()) << (r.errors.empty() ? r.fatal : r.errors[0]);
    EventFeed feed(std::move(r.events));
    return playAll(feed);
}
}  // namespace

TEST(DriverScript, TimesMapToTheFirstFrameAtOrAfterThem) {
    struct Case { double t; int64_t frame; };
    // Times are multiplied by 60 and rounded up: 0.51 s is 30.6 frames and so plays on frame 31,
    // and even 0.001 s waits for frame 1. A time that is exactly a frame, such as 1/60, must not
    // slip to the next one.
    for (auto c : {Case{0, 0}, Case{0.5, 30}, Case{1.0 / 60, 1}, Case{0.51, 31}, Case{2, 120}, Case{0.001, 1}})
        EXPECT_EQ(frameForTime(c.t), c.frame) << c.t;
}

TEST(DriverScript, ExpandsTapsAndDragsAndKeepsFileOrder) {
    auto events = playScript(
        "# comment line\n"
        "0.5 tap 100 200   # trailing comment\n"
        "0.5 back\n"
        "1 drag 0 0 60 30 0.05\n"
        "2 host ScaleMyView -20\n"
        "2 screenshot out dir/shot 1.png\n"
        "3 quit\n");
    std::vector<std::pair<int64_t, ScriptOp>> got;
    for (auto& e : events) got.emplace_back(e.frame, e.op);
    // A tap lifts one frame after it goes down, so the back key from the following line, also at
    // 0.5 s, falls between the two. The drag of 0.05 s is three frames long: it moves on 61, 62
    // and 63 and lifts on 63, after the last move.
    std::vector<std::pair<int64_t, ScriptOp>> want = {
        {30, ScriptOp::Down}, {30, ScriptOp::Back}, {31, ScriptOp::Up},
        {60, ScriptOp::Down}, {61, ScriptOp::Move}, {62, ScriptOp::Move}, {63, ScriptOp::Move}, {63, ScriptOp::Up},
        {120, ScriptOp::Host}, {120, ScriptOp::Screenshot}, {180, ScriptOp::Quit}};
    EXPECT_EQ(got, want);
    // The drag moves along the line and lifts at its end point.
    ASSERT_EQ(events.size(), want.size());
    // Entry 4 is the first of the three moves, a third of the way from (0, 0) to (60, 30).
    EXPECT_FLOAT_EQ(events[4].x, 20);
    EXPECT_FLOAT_EQ(events[4].y, 10);
    EXPECT_FLOAT_EQ(events[7].x, 60);
    EXPECT_EQ(events[8].name, "ScaleMyView");
    EXPECT_EQ(events[8].arg, "-20");
    // The file name is the whole rest of the line, spaces included.
    EXPECT_EQ(events[9].name, "out dir/shot 1.png");
}

TEST(DriverScript, ADragsMovesInterleaveWithLaterLinesInFileOrder) {
    auto events = playScript("1 drag 0 0 40 0 0.05\n1.02 tap 5 5\n");
    std::vector<std::pair<int64_t, ScriptOp>> got;
    for (auto& e : events) got.emplace_back(e.frame, e.op);
    // 1.02 s is 61.2 frames, so the tap goes down on 62. On shared frames the drag goes first
    // because its line comes first: on 62 its move precedes the tap's down, and on 63 its move and
    // lift precede the tap's up.
    std::vector<std::pair<int64_t, ScriptOp>> want = {{60, ScriptOp::Down}, {61, ScriptOp::Move}, {62, ScriptOp::Move},
                                                      {62, ScriptOp::Down}, {63, ScriptOp::Move}, {63, ScriptOp::Up},
                                                      {63, ScriptOp::Up}};
    EXPECT_EQ(got, want);
    EXPECT_FLOAT_EQ(events[6].x, 5);  // the tap's up comes after the drag's
}

// A line is kept as one command: a drag of hours is played move by move, not
// built up front.
TEST(DriverScript, ALongDragIsOneCommandPlayedAsItGoes) {
    auto r = parseScript("0 drag 0 0 100 0 1000\n");
    ASSERT_EQ(r.events.size(), 1u);
    EventFeed feed(std::move(r.events));
    int64_t moves = 0;
    ScriptEvent last;
    for (int64_t f = 0; !feed.finished(); ++f)
        while (auto e = feed.next(f)) {
            if (e->op == ScriptOp::Move) ++moves;
            last = *e;
        }
    // 1000 s at 60 frames a second make 60000 moves, one a frame from frame 1 on. The lift shares
    // frame 60000 with the last move.
    EXPECT_EQ(moves, 60000);
    EXPECT_EQ(last.op, ScriptOp::Up);
    EXPECT_EQ(last.frame, 60000);
    EXPECT_FLOAT_EQ(last.x, 100);
}

TEST(DriverScript, LinesAskingTheAbsurdAreFatalWithTheirLineNumber) {
    struct Case { const char* text; const char* where; };
    for (auto c : {Case{"0 drag 0 0 1 1 1e7\n", "line 1:"}, Case{"0 tap 1 1\n1e18 tap 5 5\n", "line 2:"},
                   Case{"# a comment\n\n1000001 back\n", "line 3:"}, Case{"999999 drag 0 0 1 1 2\n", "line 1:"}}) {
        auto r = parseScript(c.text);
        EXPECT_EQ(r.fatal.rfind(c.where, 0), 0u) << c.text << " -> " << r.fatal;
    }
    // Within bounds: fine, and a far-off point is an ordinary bad line.
    auto ok = parseScript("999999 tap 1 1\n0 drag 0 0 1 1 1e5\n1 tap 1e300 2\n");
    EXPECT_EQ(ok.fatal, "");
    EXPECT_EQ(ok.events.size(), 2u);
    // The third line has an acceptable time but an x of 1e300. It is reported and skipped, and the
    // two lines before it stay usable.
    EXPECT_EQ(ok.errors.size(), 1u);
    EXPECT_EQ(frameForTime(1e300), frameForTime(kMaxScriptSeconds));  // clamped, never an overflowing cast
}

TEST(DriverScript, BadLinesAreReportedAndSkipped) {
    auto r = parseScript("x tap 1 2\n1 tap 1\n1 fly 2 3\n1 screenshot\n1 host\n2 dump\n");
    // Five lines fail, each in its own way: a time that is no number, a missing coordinate, an
    // unknown command, a screenshot without a file name and a host call without a callback name.
    // The dump after them must still get through.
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
    // The count is that of the array above and must change with it. The list mixes both spellings,
    // a value as the next argument and a value after an equals sign.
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
    // Infinity, nan and 1e300 all read as valid doubles, so a check that the text is a number
    // isn't enough. For windows a single side can be too large, as in 1024x8193.
    for (auto bad : {std::vector<const char*>{"p", "--until"}, {"p", "--until", "soon"}, {"p", "--window", "800"},
                     {"p", "--window", "0x10"}, {"p", "--seed", "-1"}, {"p", "--frobnicate"},
                     {"p", "--until", "inf"}, {"p", "--until", "nan"}, {"p", "--until", "1e300"},
                     {"p", "--until", "-inf"}, {"p", "--window", "16384x16384"}, {"p", "--window", "1024x8193"}}) {
        std::string err;
        EXPECT_FALSE(parseDriverOptions(static_cast<int>(bad.size()), bad.data(), err)) << bad.back();
        EXPECT_FALSE(err.empty());
    }
}

// Plays random gestures alone and returns their events. The predicate says whether the back key
// may be pressed; left empty, it sets no restriction.
std::vector<ScriptEvent> monkeyEvents(int64_t count, uint64_t seed, int64_t start = 10, std::function<bool()> back = {}) {
    std::vector<ScriptEvent> script;
    // A dump one frame before the start gives the feed a script to finish first, so the gestures
    // can't begin before that frame. It is the first event played and is erased again below.
    if (start > 0) {
        ScriptEvent dump;
        dump.op = ScriptOp::Dump;
        dump.frame = start - 1;
        script.push_back(dump);
    }
    EventFeed feed(std::move(script));
    feed.addMonkey(count, seed, std::move(back));
    auto all = playAll(feed);
    EXPECT_EQ(feed.monkeyGesturesPlayed(), count);
    if (start > 0) all.erase(all.begin());
    return all;
}

TEST(DriverMonkey, SameSeedSameGesturesAndTouchesStayPaired) {
    auto a = monkeyEvents(50, 7), b = monkeyEvents(50, 7), c = monkeyEvents(50, 8);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].frame, b[i].frame);
        EXPECT_EQ(a[i].x, b[i].x);
    }
    // Another seed has to change the length or at least one x; comparing x stops at the first
    // difference.
    bool differs = a.size() != c.size();
    for (size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].x != c[i].x;
    EXPECT_TRUE(differs);
    // Every down has its up before the next down; frames never go backwards.
    int open = 0;
    // Starts at the helper's default start frame, so the first event is also checked against
    // beginning too early.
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

TEST(DriverMonkey, NoBackKeyWhereItWouldEndTheProgramAndEveryGestureTraced) {
    eng::Trace::instance().startCapture();
    auto events = monkeyEvents(400, 3, 0, [] { return false; });
    // The text is taken before the second run below, whose gestures would otherwise be counted
    // too.
    std::string trace = eng::Trace::instance().takeCaptured();
    eng::Trace::instance().stopCapture();
    // Same seed without the predicate. That back keys turn up here shows that the predicate, not a
    // lucky seed, kept them out of the first run.
    auto backs = monkeyEvents(400, 3, 0);
    EXPECT_GT(std::count_if(backs.begin(), backs.end(), [](auto& e) { return e.op == ScriptOp::Back; }), 0);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.op == ScriptOp::Back; }), 0);
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t p = 0; (p = trace.find(what, p)) != std::string::npos; ++p) ++n;
        return n;
    };
    EXPECT_EQ(count("\"ev\":\"monkey\""), 400u);
    // Every gesture is a tap or a drag here, each with its one down.
    size_t downs = static_cast<size_t>(
        std::count_if(events.begin(), events.end(), [](auto& e) { return e.op == ScriptOp::Down; }));
    EXPECT_EQ(count("\"kind\":\"tap\",\"points\":[[") + count("\"kind\":\"drag\",\"points\":[["), downs);
    EXPECT_EQ(downs, 400u);
}

TEST(DriverMonkey, AScriptedQuitWaitsForTheMonkey) {
    auto r = parseScript("0 tap 1 1\n0.1 quit\n");
    EventFeed feed(std::move(r.events));
    feed.addMonkey(20, 1, {});
    auto all = playAll(feed);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().op, ScriptOp::Quit);
    EXPECT_EQ(feed.monkeyGesturesPlayed(), 20);
    // The quit was due on frame 6. It must come after all twenty gestures and on a later frame
    // than their last event, so that event still gets a frame of its own.
    EXPECT_GT(all.back().frame, all[all.size() - 2].frame);
}

namespace {
// Sets environment variables for a scope and puts the old values back.
class ScopedEnv {
public:
    // A null value unsets the variable for the scope. List each name once: a second entry would
    // save the value set by the first and bring that back at the end.
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (auto [name, value] : vars) {
            const char* old = std::getenv(name);
            // The old value is copied at once because setenv may invalidate the pointer from
            // getenv. An empty optional means the variable was not set, which is different from
            // set to an empty text.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value) setenv(name, value, 1);
            else unsetenv(name);
        }
    }
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
}  // namespace

TEST(DriverEnvironment, TheDeviceLanguageFollowsThePosixOrder) {
    struct Case { const char *all, *messages, *lang, *want; };
    // The first variable with a non-empty value decides, and the later ones are not asked even if
    // it names no language: POSIX gives "en" despite the Japanese LANG. Encoding and modifier are
    // cut off and the underscore becomes a hyphen, so es_ES@euro gives es-ES.
    for (auto c : {Case{"fr_FR.UTF-8", "de_DE.UTF-8", "it_IT.UTF-8", "fr-FR"},
                   Case{nullptr, "pt_BR.UTF-8", "it_IT.UTF-8", "pt-BR"},
                   Case{"", "", "es_ES@euro", "es-ES"},
                   Case{nullptr, nullptr, "C", "en"},
                   Case{"POSIX", nullptr, "ja_JP.UTF-8", "en"}}) {
        ScopedEnv env{{"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}};
        EXPECT_EQ(localeLanguage(), c.want) << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-");
    }
}

TEST(DriverEnvironment, WithoutHomeTheDataFolderIsTheAccountsNotTheCurrentOne) {
    const std::string app = "DazzleDuoTestFolder";
    std::string dir;
    {
        // The inner block puts both variables back before the checks, so a failing one can't leave
        // the process without HOME.
        ScopedEnv env{{"HOME", nullptr}, {"XDG_DATA_HOME", nullptr}};
        dir = defaultDataDir(app);
    }
    // The expected home comes from the account database, which does not depend on HOME.
    passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(dir, std::string(pw->pw_dir) + "/.local/share/" + app + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // Only an empty folder can be removed this way, so nothing stored inside it would be deleted
    // along with it.
    std::filesystem::remove(dir);
}
