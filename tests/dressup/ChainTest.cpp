// The program played headless through the whole chain by a script
// (data/chain.script): every scene on the way starts in order, the dress-up
// ends with its done show, and the log holds no error line.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cctype>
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

double timeOf(const std::string& line) { return std::stod(line.substr(line.find("\"t\":") + 4)); }

std::string field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":\"";
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    return line.substr(from, line.find('"', from) - from);
}

// Whether the picture's pixel at a design point (origin bottom-left) is
// mostly green, as the done button's disc is.
bool greenAt(const std::string& png, int x, int y) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    const auto* p = static_cast<const uint8_t*>(s->pixels) + (s->h - 1 - y) * s->pitch + x * 4;
    const bool green = p[1] > p[0] + 40 && p[1] > p[2] + 40;
    SDL_FreeSurface(s);
    return green;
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
    double dressUpAt = 0;
    for (const auto& l : gametest::matching(lines, {"\"ev\":\"scene\""})) {
        scenes.push_back(field(l, "name"));
        if (scenes.back() == "ph3_dressup") dressUpAt = timeOf(l);
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SplashScreen", "MainScreen", "level_screen", "charcater_selection",
                                                 "hair_saloon_mummy_new", "ph1_SpaView", "Ph2_MakeUpView",
                                                 "ph3_dressup", "level_screen"}));

    // The make-up was played to its end, and what it put on shows in the
    // dress-up: the first tap of lips, lashes, liner, brows and eye colour
    // applies colour 5, of eye shadow and blush colour 1.
    EXPECT_EQ(gametest::matching(lines, {"\"sfx\"", "I LOOK SO DIFFERENT AFTER THE MAKE UP"}).size(), 1u);
    const auto dumps = gametest::matching(lines, {"\"ev\":\"dump\""});
    ASSERT_EQ(dumps.size(), 1u);
    for (const char* worn : {"ph3_lips_mummy_5.png", "ph3_mummy_eyecolor_5.png", "ph3_eyeclor_baby_5.png",
                             "ph3_eyebrow_mummy_5.png", "ph3_eyebrow_baby_5.png", "ph3_mummy_eyelansh_5.png",
                             "ph3_mummy_eyelinear_5.png", "ph3_mummy_eyeshadoo_1.png", "ph3_mummy_blush_1.png"})
        EXPECT_TRUE(gametest::contains(dumps[0], worn)) << worn;

    // Every item was tapped, and the done show played.
    for (int item = 1; item <= 6; ++item)
        EXPECT_EQ(gametest::matching(lines, {"\"log\"", "item done " + std::to_string(item) + " is 1"}).size(), 1u)
            << "item " << item;
    size_t cheers = 0;
    for (const auto& l : gametest::matching(lines, {"\"sfx\"", "\"play\"", "particle 2.mp3"}))
        if (timeOf(l) > dressUpAt) ++cheers;
    EXPECT_EQ(cheers, 1u) << "the done show's cheer";
    for (const char* shot : {"salon.png", "spa.png", "makeup.png", "dressup-before.png", "dressup-dressed.png",
                             "dressup-done.png"})
        EXPECT_EQ(gametest::matching(lines, {"\"screenshot\"", shot, "\"ok\":true"}).size(), 1u) << shot;

    // Two pictures shared, the last one after the done show: the characters
    // without the done button (the screenshot just before shows it).
    EXPECT_EQ(gametest::matching(lines, {"\"log\"", "Image Captured Successfully"}).size(), 2u);
    EXPECT_EQ(gametest::matching(lines, {"\"host\"", "SaveImageAndroidJNI"}).size(), 2u);
    EXPECT_TRUE(greenAt(work.file("dressup-dressed.png"), 979, 710));
    EXPECT_FALSE(greenAt(work.file("data/Image_Save.png"), 979, 710));

    // No error line: no missing picture, sound or particle file, no scene
    // nobody registered, no failed request.
    for (const auto& l : gametest::matching(lines, {"\"ev\":\"log\""}))
        EXPECT_FALSE(gametest::reportsAFault(field(l, "text"))) << l;
}
