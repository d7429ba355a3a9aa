// Labels: rendering, wrapping to a width, fit to width, missing fonts, font
// fallback and the script given to the shaper.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/platform/Files.h"
#include "engine/scene/Label.h"
#include "TempDir.h"
#include "test_gfx_support.h"

using namespace eng;
using gfxtest::near;

namespace {

const char* kFont = "LiberationSans-Regular.ttf";

// White-ish pixels of a frame inside a design rectangle.
int litPixels(const gfxtest::Frame& f, const Rect& r) {
    int lit = 0;
    for (float y = r.minY(); y < r.maxY(); y += 2)
        for (float x = r.minX(); x < r.maxX(); x += 2)
            if (f.at(x, y).r > 128) ++lit;
    return lit;
}

}  // namespace

class LabelDraw : public gfxtest::GfxTest {};

TEST_F(LabelDraw, RendersTextAtItsSizeAndColour) {
    Label* l = Label::create("Hello", kFont, 40);
    ASSERT_NE(l->getTexture(), nullptr);
    Size s = l->getContentSize();
    EXPECT_GT(s.width, 60);
    EXPECT_LT(s.width, 200);
    EXPECT_GE(s.height, 40);
    EXPECT_LT(s.height, 60);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_NE(l->dumpJson().find("\"type\":\"Label\""), std::string::npos);
    EXPECT_NE(l->dumpJson().find("\"text\":\"Hello\""), std::string::npos);

    l->setPosition(512, 384);
    l->setScale(2);
    l->setColor({255, 0, 0});
    gfxtest::Frame f = drawFrame(l);
    Rect box = l->boundingBox();
    EXPECT_GT(litPixels(f, box), 20);
    EXPECT_EQ(litPixels(f, Rect(0, 0, 300, 300)), 0);
    // Tinted: nothing green or blue is lit.
    bool anyGreen = false;
    for (float x = box.minX(); x < box.maxX(); x += 2)
        if (f.at(x, 384).g > 40) anyGreen = true;
    EXPECT_FALSE(anyGreen);
}

TEST_F(LabelDraw, DimensionsWrapToTheWidth) {
    const std::string text = "Wash, cut and curl the hair of the mummy and the baby";
    Label* one = Label::create(text, kFont, 30);
    Label* wrapped = Label::create(text, kFont, 30, Size(200, 0), TextHAlignment::Left);
    EXPECT_GT(one->getContentSize().width, 400);
    EXPECT_EQ(wrapped->getContentSize().width, 200);
    // Several lines, each at most 200 wide.
    EXPECT_GE(wrapped->getContentSize().height, 3 * one->getContentSize().height);

    // A set height boxes the text; the width alone keeps the height automatic.
    wrapped->setDimensions(Size(200, 50));
    EXPECT_EQ(wrapped->getContentSize(), Size(200, 50));

    // Changing the text re-renders it.
    Label* l = Label::create("a", kFont, 30);
    float narrow = l->getContentSize().width;
    l->setString("a much longer line");
    EXPECT_GT(l->getContentSize().width, 3 * narrow);
    EXPECT_NE(l->dumpJson().find("\"text\":\"a much longer line\""), std::string::npos);

    // The wrapped label draws inside its box only.
    Label* drawn = Label::create(text, kFont, 30, Size(200, 0), TextHAlignment::Left);
    drawn->setPosition(512, 384);
    gfxtest::Frame f = drawFrame(drawn);
    Rect box = drawn->boundingBox();
    EXPECT_GT(litPixels(f, box), 50);
    EXPECT_EQ(litPixels(f, Rect(box.maxX() + 4, box.minY(), 200, box.size.height)), 0);
}

TEST_F(LabelDraw, FitToWidthOnlyShrinks) {
    Label* l = Label::create("Dazzle Duo", kFont, 40);
    float w = l->getTextWidth();
    ASSERT_GT(w, 0);
    l->wrapText(Size(w * 2, 0));  // already fits: unchanged
    EXPECT_EQ(l->getFontSize(), 40);
    l->wrapText(Size(w / 2, 0));
    EXPECT_EQ(l->getFontSize(), 20);
    EXPECT_LE(l->getContentSize().width, w / 2 + 2);
}

TEST_F(LabelDraw, MissingFontGivesAnEmptyLabelAndOneLogLine) {
    takeLogLines();
    Label* l = Label::create("Hello", "No Such Font", 30);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    std::vector<std::string> lines = takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("No Such Font"), std::string::npos);
    l->setPosition(512, 384);
    drawFrame(l);
    EXPECT_EQ(renderer.drawCalls(), 0u);
}

// A font that is no file, or too large, is refused before it is read: the
// label stays empty and one line says why.
TEST_F(LabelDraw, AFontThatIsNoFileIsRefusedUnread) {
    testsupport::TempDir res;
    ASSERT_EQ(::mkfifo(res.file("Fifo.ttf").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", res.file("Endless.ttf"));
    res.write("Huge.ttf", "");
    std::filesystem::resize_file(res.file("Huge.ttf"), eng::limits::kFont + 1);
    const std::string saved = eng::platform().resourcesDir;
    eng::platform().resourcesDir = res.path();
    struct Case {
        const char* font;
        const char* why;
    } cases[] = {{"Fifo", "a FIFO, not a regular file"},
                 {"Endless", "a character device, not a regular file"},
                 {"Huge", "bytes, more than the"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        takeLogLines();
        Label* l = Label::create("Hello", c.font, 30);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize(), Size(0, 0));
        std::vector<std::string> lines = takeLogLines();
        size_t told = 0;
        for (const std::string& line : lines)
            told += line.find(std::string(c.font) + ".ttf") != std::string::npos && line.find(c.why) != std::string::npos;
        EXPECT_EQ(told, 1u) << (lines.empty() ? "" : lines[0]);
    }
    eng::platform().resourcesDir = saved;
}

TEST_F(LabelDraw, FontsAreFoundByNameWithoutExtension) {
    Label* l = Label::create("Hi", "LiberationSans-Regular", 20);
    EXPECT_GT(l->getContentSize().width, 0);
    EXPECT_NE(l->getUsedFontFile().find(kFont), std::string::npos);
}

TEST_F(LabelDraw, FallsBackToAFontThatHasTheGlyphs) {
    struct Case {
        const char* text;
        const char* usedFont;
    };
    const Case cases[] = {
        {"Hello", "LiberationSans-Regular.ttf"},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "NotoSansHebrew-Regular.ttf"},  // Hebrew "shalom"
    };
    for (const Case& c : cases) {
        Label* l = Label::create(c.text, kFont, 30);
        EXPECT_NE(l->getUsedFontFile().find(c.usedFont), std::string::npos) << l->getUsedFontFile();
        EXPECT_GT(l->getContentSize().width, 0);
    }
}

// Of the fallbacks that have the glyphs, the one of the label's own weight
// (the list has regular Hebrew before bold; the bold Hebrew lacks shin).
TEST_F(LabelDraw, FallbackOfTheLabelsWeight) {
    struct Case {
        const char* font;
        const char* text;
        const char* usedFont;
    };
    const Case cases[] = {
        {"LiberationSans-Bold.ttf", "\xD7\x9C\xD7\x95\xD7\x9D", "NotoSansHebrew-Bold.ttf"},
        {"LiberationSans-Regular.ttf", "\xD7\x9C\xD7\x95\xD7\x9D", "NotoSansHebrew-Regular.ttf"},
        // Shin is only in the regular weight: a bold label takes that.
        {"LiberationSans-Bold.ttf", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "NotoSansHebrew-Regular.ttf"},
        // The primary's own letters stay in the primary whatever its weight.
        {"LiberationSans-Bold.ttf", "Hello", "LiberationSans-Bold.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.text);
        Label* l = Label::create(c.text, c.font, 30);
        const std::string& used = l->getUsedFontFile();
        EXPECT_EQ(used.substr(used.find_last_of('/') + 1), c.usedFont);
        EXPECT_GT(l->getContentSize().width, 0);
    }
}

TEST(TextScriptDetection, FirstLetterDecidesScriptAndDirection) {
    struct Case {
        const char* text;
        const char* tag;
        bool rtl;
    };
    const Case cases[] = {
        {"Hello", "Latn", false},
        {"123 !?", "Latn", false},  // no letters: the default
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "Hebr", true},
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "Arab", true},        // Arabic "marhaba"
        {"12 \xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87", "Deva", false},  // Hindi
        {"\xE0\xAE\xB5\xE0\xAE\xA3\xE0\xAE\x95\xE0\xAF\x8D\xE0\xAE\x95\xE0\xAE\xAE\xE0\xAF\x8D", "Taml", false},
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "Cyrl", false},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", "Hani", false},
        {"\xFF\xFE broken", "Latn", false},  // invalid bytes are skipped over
    };
    for (const Case& c : cases) {
        TextScript s = detectScript(c.text);
        EXPECT_STREQ(s.tag, c.tag) << c.text;
        EXPECT_EQ(s.rightToLeft, c.rtl) << c.text;
    }
}

// On a drawable of twice the design size each way (a page at pixel ratio 2)
// the text is rasterised at twice the density, in the same size in points.
TEST_F(LabelDraw, TextIsRasterisedAtTheDrawablesDensity) {
    Director& d = Director::instance();
    const int w = d.getFramePixelsW(), h = d.getFramePixelsH();
    struct Case {
        int frameW, frameH;
        float density;
    } cases[] = {{1024, 768, 1}, {2048, 1536, 2}, {3072, 2304, 3}, {8192, 6144, 3}, {512, 384, 1}};
    Label* ref = Label::create("Hello, wrapped text", kFont, 30, Size(150, 0), TextHAlignment::Left);
    const Size points = ref->getContentSize();
    for (const Case& c : cases) {
        d.setFramePixels(c.frameW, c.frameH);
        Label* l = Label::create("Hello, wrapped text", kFont, 30, Size(150, 0), TextHAlignment::Left);
        ASSERT_NE(l->getTexture(), nullptr);
        EXPECT_NEAR(l->getContentSize().width, points.width, 1.0f) << c.frameW;
        EXPECT_NEAR(l->getContentSize().height, points.height, 2.0f) << c.frameW;
        EXPECT_NEAR(l->getTexture()->pixelsWide(), points.width * c.density, 2.0f * c.density) << c.frameW;
    }
    d.setFramePixels(w, h);
}

// Outlines are rings around the letters in their own colours, under the
// letters and outside the content box (which stays the text's); a shifted
// ring is a shadow. A top colour shades the letters from the top down.
TEST_F(LabelDraw, OutlinesRingTheLettersInTheirOwnColours) {
    const Size plain = Label::create("I", kFont, 60)->getContentSize();
    Label* l = Label::create("I", kFont, 60);
    l->setOutlines({{Color3B{0, 0, 255}, 5, Vec2(0, -8), 255}, {Color3B{255, 255, 255}, 5, Vec2(), 255}});
    EXPECT_EQ(l->getContentSize(), plain) << "the rings leave the box as it was";
    EXPECT_EQ(l->getOutlines().size(), 2u);
    l->setPosition(512, 384);
    l->setScale(2);
    l->setColor({255, 0, 0});
    gfxtest::Frame f = drawFrame(l);

    auto red = [](const gfxtest::RGBA& c) { return c.r > 200 && c.g < 80 && c.b < 80; };
    auto white = [](const gfxtest::RGBA& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto blue = [](const gfxtest::RGBA& c) { return c.b > 200 && c.r < 80 && c.g < 80; };
    auto dark = [](const gfxtest::RGBA& c) { return c.r < 40 && c.g < 40 && c.b < 40; };
    // The letter's stem: its left edge on the middle row and its foot below the middle.
    float left = -1;
    for (float x = 400; x < 624; x += 1)
        if (red(f.at(x, 384))) { left = x; break; }
    ASSERT_GT(left, 0) << "the letter keeps the label's colour";
    const float stem = left + 4;
    float foot = -1;
    for (float y = 384; y > 200; y -= 1)
        if (!red(f.at(stem, y))) { foot = y; break; }
    ASSERT_GT(foot, 0);
    // At scale 2 a ring of 5 reaches 10 design points beyond the letters.
    EXPECT_TRUE(white(f.at(left - 5, 384))) << "the rim beside the stem";
    EXPECT_TRUE(dark(f.at(left - 16, 384))) << "nothing beyond the rings";
    EXPECT_TRUE(white(f.at(stem, foot - 5))) << "the rim under the foot";
    EXPECT_TRUE(blue(f.at(stem, foot - 18))) << "the shadow, 16 points lower, shows below the rim";
    EXPECT_TRUE(dark(f.at(stem, foot - 34))) << "nothing below the shadow";

    // Setting the same rings again changes nothing; none takes them away.
    l->setOutlines(l->getOutlines());
    l->setOutlines({});
    gfxtest::Frame bare = drawFrame(l);
    EXPECT_TRUE(dark(bare.at(left - 5, 384))) << "no rim once the rings are gone";
    EXPECT_TRUE(red(bare.at(stem, 384)));
}

TEST_F(LabelDraw, TopColourShadesTheLettersDownToTheLabelsColour) {
    Label* l = Label::create("I", kFont, 60);
    l->setPosition(512, 384);
    l->setScale(2);
    l->setColor({255, 0, 0});
    l->setTopColor({0, 255, 0});
    gfxtest::Frame f = drawFrame(l);
    // The stem from top to foot: green falls, red rises.
    float x = -1;
    for (float px = 400; px < 624; px += 1)
        if (f.at(px, 384).a > 0 && (f.at(px, 384).r > 60 || f.at(px, 384).g > 60)) { x = px + 4; break; }
    ASSERT_GT(x, 0);
    std::vector<gfxtest::RGBA> stem;
    for (float y = 460; y > 300; y -= 1)
        if (f.at(x, y).r > 30 || f.at(x, y).g > 30) stem.push_back(f.at(x, y));
    ASSERT_GT(stem.size(), 20u);
    // Inside the stem, clear of its soft ends.
    const gfxtest::RGBA top = stem[3], bottom = stem[stem.size() - 4];
    EXPECT_GT(top.g, bottom.g + 60);
    EXPECT_LT(top.r, bottom.r - 60);
    l->clearTopColor();
    gfxtest::Frame plain = drawFrame(l);
    EXPECT_LT(plain.at(x, 384).g, 40) << "without a top colour the letters are the label's colour";
}
