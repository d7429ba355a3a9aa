// The program itself, run headless by its driver: a tour through every menu
// screen with the analytics hits caught by a local server, and the language
// choice carried over to the next launch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameTestUtil.h"
#include "LocalHttpServer.h"

namespace {

const std::string kProgram = DZ_BINARY_DIR "/dazzle-duo";

std::string hitLine(const std::string& screen) {
    return "GET /collect?v=1&ul=en-us&t=appview&sr=1024x768&an=Dazzle%20Duo&a=448166238&tid=UA-44816623-1"
           "&aid=com.bramblo.dazzleduo&cid=Dazzle%20DuoUA-44816623-1&_u=.sB&av=1.0.2&_v=ma1b3&cd=" +
           screen + "&qt=2500&z=185 HTTP/1.1";
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Game time of a trace line.
double timeOf(const std::string& line) { return std::stod(line.substr(line.find("\"t\":") + 4)); }

class DriverTourTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kProgram)) FAIL() << "the program is not built: " << kProgram;
        // The generated resources beside the program, else a stand-in for the
        // language cell so the list has rows to touch.
        std::error_code ec;
        if (!std::filesystem::exists(DZ_BINARY_DIR "/Resources/RoundBox.png", ec)) {
            resources_ = standIns_.path();
            standIns_.write("RoundBox.png", std::string(reinterpret_cast<const char*>(gametest::kSquarePng),
                                                        sizeof gametest::kSquarePng));
        }
    }

    // Runs the program headless with a script; returns its exit status.
    int runProgram(const std::string& script, const std::string& lang, const std::string& dataDir,
                   const std::string& endpoint, const std::string& traceFile, const std::string& extra = "") {
        work_.write("script.txt", script);
        std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + kProgram + "' --headless --script '" +
                          work_.file("script.txt") + "' --trace '" + traceFile + "' --data-dir '" + dataDir +
                          "' --lang " + lang + " --seed 7 --analytics-endpoint " + endpoint + " " + extra;
        if (!resources_.empty()) cmd += " --resources '" + resources_ + "'";
        cmd += " >/dev/null 2>&1";
        return std::system(cmd.c_str());
    }

    gametest::TempDir work_;
    gametest::TempDir standIns_;
    std::string resources_;
};

}  // namespace

TEST_F(DriverTourTest, EveryScreenPostsItsHitAndTheBackKeyWalksHome) {
    testsupport::LocalHttpServer server;
    const std::string script =
        "4.0 tap 280 280\n"   // play
        "8.0 tap 512 384\n"   // the hair salon's picture
        "12.0 tap 761 250\n"  // the baby
        "17.0 back\n"         // salon -> activity selection
        "21.0 back\n"         // activity selection -> main screen
        "26.0 back\n";        // main screen: the host's back key (the desktop program ends)
    const std::string trace = work_.file("tour.jsonl");
    // Every frame drawn, as on a screen: the clock keeps a real game's pace,
    // so the last answer has seconds to come before the program ends (a run
    // that skips its unseen frames plays those 5 s in a blink).
    ASSERT_EQ(runProgram(script, "en", work_.file("data"), server.baseUrl(), trace, "--draw-every-frame"), 0);
    const auto lines = readLines(trace);

    std::vector<std::string> scenes;
    for (const auto& l : gametest::matching(lines, {"\"ev\":\"scene\""}))
        scenes.push_back(l.substr(l.find("\"name\":\"") + 8, l.rfind('"') - l.find("\"name\":\"") - 8));
    EXPECT_EQ(scenes, (std::vector<std::string>{"SplashScreen", "MainScreen", "level_screen", "charcater_selection",
                                                 "HairSalon", "level_screen", "MainScreen"}));

    // The splash hands over after half a second, without a transition.
    auto main = gametest::matching(lines, {"\"ev\":\"scene\"", "MainScreen"});
    ASSERT_FALSE(main.empty());
    EXPECT_NEAR(timeOf(main[0]), 0.5, 0.02);

    // One hit per screen, in order, with the exact query.
    EXPECT_EQ(server.requestLines(),
              (std::vector<std::string>{hitLine("DZDU_mainScreen"), hitLine("DZDU_levelScreen"),
                                        hitLine("DZDU_characterSelection"), hitLine("DZDU_hairSaloonBabby"),
                                        hitLine("DZDU_levelScreen"), hitLine("DZDU_mainScreen")}));
    EXPECT_EQ(gametest::matching(lines, {"\"log\"", "\"Success. Thank You\""}).size(), 6u);
    EXPECT_EQ(gametest::matching(lines, {"\"host\"", "getInstance"}).size(), 1u);
    EXPECT_EQ(gametest::matching(lines, {"\"host\"", "showInterstitialAd"}).size(), 2u);
}

TEST_F(DriverTourTest, ChosenLanguageWinsOverTheDeviceOnTheNextLaunch) {
    const std::string data = work_.file("data");
    const std::string noServer = "http://127.0.0.1:9";
    // First launch on a German device: German, then "ad" (index 0) chosen in the popup.
    const std::string first = work_.file("first.jsonl");
    ASSERT_EQ(runProgram("4.0 tap 850 700\n7.0 tap 512 660\n8.0 quit\n", "de", data, noServer, first), 0);
    auto lines = readLines(first);
    EXPECT_EQ(gametest::matching(lines, {"\"host\"", "call_multilang", "\"10\""}).size(), 1u);
    EXPECT_EQ(gametest::matching(lines, {"\"log\"", "scrollTouchHandler 10000"}).size(), 1u);
    EXPECT_EQ(gametest::matching(lines, {"\"store\"", "IsLocalAppLanguage"}).size(), 1u);
    EXPECT_EQ(gametest::matching(lines, {"\"store\"", "MyMultiLanguageID"}).size(), 1u);
    EXPECT_EQ(gametest::matching(lines, {"\"host\"", "call_multilang", "\"0\""}).size(), 1u);

    // Next launch, same device: the stored choice.
    const std::string second = work_.file("second.jsonl");
    ASSERT_EQ(runProgram("", "de", data, noServer, second, "--until 1"), 0);
    lines = readLines(second);
    EXPECT_EQ(gametest::matching(lines, {"\"host\"", "call_multilang", "\"0\""}).size(), 1u);
    EXPECT_EQ(gametest::matching(lines, {"\"host\"", "call_multilang", "\"10\""}).size(), 0u);

    // Another data folder (a fresh install): the device language again.
    const std::string third = work_.file("third.jsonl");
    ASSERT_EQ(runProgram("", "de", work_.file("other"), noServer, third, "--until 1"), 0);
    EXPECT_EQ(gametest::matching(readLines(third), {"\"host\"", "call_multilang", "\"10\""}).size(), 1u);
}
