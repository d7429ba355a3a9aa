// The program played headless through the make-up by a script
// (data/makeup.script): from the main screen into the make-up, every item,
// the completion, a share through the settings panel, the dress-up and back, with a picture before and after each
// item and no error line in the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../game/GameTestUtil.h"
#include "LocalHttpServer.h"

using gametest::matching;

TEST(MakeUpPlayTest, EveryItemLandsTheSceneCompletesOnceAndTheLookTravels) {
    const std::string program = DZ_BINARY_DIR "/dazzle-duo";
    ASSERT_TRUE(std::filesystem::exists(program)) << "the program is not built: " << program;
    if (!std::filesystem::exists(DZ_BINARY_DIR "/Resources/ph2_i_pad_bg.png"))
        GTEST_SKIP() << "the play needs the generated resources";
    testsupport::LocalHttpServer analytics;
    gametest::TempDir work;
    const std::string trace = work.file("makeup.jsonl");
    // A small surface: the play is in design points, and drawing a full-size
    // window in software would take most of the run.
    const std::string cmd = "cd '" + work.path() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + program +
                            "' --headless --window 256x192 --script '" DZ_TEST_DATA_DIR "/makeup.script' --trace '" + trace +
                            "' --data-dir '" + work.file("data") + "' --lang en --seed 3 --analytics-endpoint " +
                            analytics.baseUrl() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    const auto lines = gametest::traceLines(text.str());

    const auto scenes = matching(lines, {"\"ev\":\"scene\""});
    ASSERT_EQ(scenes.size(), 7u);
    const char* order[] = {"SplashScreen", "MainScreen", "level_screen", "Ph2_MakeUpView",
                           "ph3_dressup",  "Ph2_MakeUpView", "level_screen"};
    for (size_t k = 0; k < scenes.size(); ++k)
        EXPECT_TRUE(gametest::contains(scenes[k], std::string("\"name\":\"") + order[k] + "\"")) << scenes[k];

    // Seven items and the eye shadow's round of five taps here, three items
    // in the dress-up.
    EXPECT_EQ(matching(lines, {"\"sfx\"", "\"play\"", "tap button.mp3"}).size(), 15u);
    // Every coloured tap of the first visit sparkles (the last shadow tap
    // took it off), the brows and the eyes on both characters.
    std::vector<std::string> firstVisit;
    for (const auto& l : lines) {
        if (gametest::contains(l, "\"name\":\"ph3_dressup\"")) break;
        firstVisit.push_back(l);
    }
    EXPECT_EQ(matching(firstVisit, {"\"sfx\"", "\"play\"", "sparkle.mp3"}).size(), 11u + 2u);
    EXPECT_EQ(matching(lines, {"\"sfx\"", "\"play\"", "I LOOK SO DIFFERENT AFTER THE MAKE UP .mp3"}).size(), 1u)
        << "the first visit completes once; the second taps nothing";
    for (const auto& l : matching(lines, {"\"ev\":\"screenshot\""})) EXPECT_TRUE(gametest::contains(l, "\"ok\":true")) << l;
    EXPECT_EQ(matching(lines, {"\"ev\":\"screenshot\""}).size(), 20u);

    // The panel's share picture of the finished make-up.
    EXPECT_EQ(matching(lines, {"\"log\"", "Image Captured Successfully"}).size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(work.file("data") + "/Image_Save.png"));

    for (const auto& l : matching(lines, {"\"ev\":\"log\""})) EXPECT_FALSE(gametest::reportsAFault(l)) << l;
}
