// The program played headless through the whole chain by a script
// (data/chain.script): every scene on the way starts in order, the dress-up
// ends with its done show, and the log holds no error line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../game/GameTestUtil.h"
#include "LocalHttpServer.h"

namespace {

const std::string kProgram = DZ_BINARY_DIR "/dazzle-duo";

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::string field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":\"";
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    return line.substr(from, line.find('"', from) - from);
}

}  // namespace

TEST(ChainTest, PlaysFromTheMainScreenToTheDoneShowAndBackWithoutAnError) {
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << "the program is not built: " << kProgram;
    if (!std::filesystem::exists(DZ_BINARY_DIR "/Resources/phase3_i-pad_bg.png"))
        GTEST_SKIP() << "the chain needs the generated resources";
    testsupport::LocalHttpServer analytics;
    gametest::TempDir work;
    const std::string trace = work.file("chain.jsonl");
    const std::string cmd = "cd '" + work.path() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                            kProgram + "' --headless --script '" DZ_TEST_DATA_DIR "/chain.script' --trace '" +
                            trace + "' --data-dir '" + work.file("data") + "' --lang en --seed 11" +
                            " --analytics-endpoint " + analytics.baseUrl() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto lines = readLines(trace);

    std::vector<std::string> scenes;
    for (const auto& l : gametest::matching(lines, {"\"ev\":\"scene\""})) scenes.push_back(field(l, "name"));
    EXPECT_EQ(scenes, (std::vector<std::string>{"SplashScreen", "MainScreen", "level_screen", "ph3_dressup",
                                                 "level_screen"}));

    // Every item was tapped, and the done show played.
    for (int item = 1; item <= 6; ++item)
        EXPECT_EQ(gametest::matching(lines, {"\"log\"", "item done " + std::to_string(item) + " is 1"}).size(), 1u)
            << "item " << item;
    EXPECT_EQ(gametest::matching(lines, {"\"sfx\"", "\"play\"", "particle 2.mp3"}).size(), 3u)
        << "play, the dress-up's picture, the done show";
    for (const char* shot : {"dressup-before.png", "dressup-dressed.png", "dressup-done.png"})
        EXPECT_EQ(gametest::matching(lines, {"\"screenshot\"", shot, "\"ok\":true"}).size(), 1u) << shot;

    // No error line: no missing picture, sound or particle file, no scene
    // nobody registered, no failed request.
    const std::regex error("cannot|error|fail|missing|no scene|not a particle|no picture|broken",
                           std::regex::icase);
    for (const auto& l : gametest::matching(lines, {"\"ev\":\"log\""}))
        EXPECT_FALSE(std::regex_search(field(l, "text"), error)) << l;
}
