// The language tables have 55 entries in the game's order, and every name and
// title has a font that holds all its characters and renders it: the font the
// game asks for, or the fallback the labels pick (nearest its weight).
// The subset fonts shape text exactly like the fonts they were made from.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "AssetTestUtil.h"
#include "app/LanguageIndex.h"
#include "engine/core/Platform.h"
#include "engine/platform/Plist.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "menus/MainScreen.h"

namespace fs = std::filesystem;
using namespace assettest;

namespace {

bool needsNoGlyph(uint32_t cp) {
    return cp < 0x21 || (cp >= 0x7F && cp <= 0xA0) || (cp >= 0x200B && cp <= 0x200F);
}

// The writing system of a text (ISO 15924 tag) and whether it runs right to left.
std::pair<const char*, bool> scriptOf(const std::string& text) {
    struct Range {
        uint32_t lo, hi;
        const char* tag;
        bool rtl;
    };
    static const Range kRanges[] = {
        {0x0370, 0x03FF, "Grek", false}, {0x0400, 0x04FF, "Cyrl", false}, {0x0590, 0x05FF, "Hebr", true},
        {0x0600, 0x06FF, "Arab", true},  {0x0900, 0x097F, "Deva", false}, {0x0980, 0x09FF, "Beng", false},
        {0x0A00, 0x0A7F, "Guru", false}, {0x0B80, 0x0BFF, "Taml", false}, {0x0C00, 0x0C7F, "Telu", false},
        {0x0C80, 0x0CFF, "Knda", false}, {0x0E00, 0x0E7F, "Thai", false}, {0x10A0, 0x10FF, "Geor", false},
        {0x3040, 0x30FF, "Kana", false}, {0x4E00, 0x9FFF, "Hani", false}, {0xAC00, 0xD7AF, "Hang", false},
    };
    for (uint32_t cp : utf8CodePoints(text))
        for (const Range& r : kRanges)
            if (cp >= r.lo && cp <= r.hi) return {r.tag, r.rtl};
    return {"Latn", false};
}

void setScriptFor(TTF_Font* f, const std::string& text) {
    auto [tag, rtl] = scriptOf(text);
    TTF_SetFontScriptName(f, tag);
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

class FontAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() {
        for (auto& [key, f] : fonts())
            if (f) TTF_CloseFont(f);
        fonts().clear();
        TTF_Quit();
    }
    static std::map<std::string, TTF_Font*>& fonts() {
        static std::map<std::string, TTF_Font*> m;
        return m;
    }
    static TTF_Font* font(const std::string& path, int index = 0, int size = 30) {
        std::string key = path + "#" + std::to_string(index) + "@" + std::to_string(size);
        auto it = fonts().find(key);
        if (it != fonts().end()) return it->second;
        TTF_Font* f = TTF_OpenFontIndex(path.c_str(), size, index);
        if (f) TTF_SetFontHinting(f, TTF_HINTING_NONE);
        return fonts()[key] = f;
    }
    // The list's file names (its dictionary holds the weights).
    static std::vector<std::string> fallbacks() {
        std::vector<std::string> out;
        const eng::PlistValue list = eng::loadPlistFile(resource("FontFallbacks.plist"));
        for (const auto& v : list.array())
            if (v.type() == eng::PlistValue::Type::String) out.push_back(v.asString());
        return out;
    }
    static std::map<std::string, int> weights() {
        std::map<std::string, int> out;
        const eng::PlistValue list = eng::loadPlistFile(resource("FontFallbacks.plist"));
        for (const auto& v : list.array()) {
            const eng::PlistValue& w = v["FontWeights"];
            for (const std::string& k : w.keys()) out[k] = static_cast<int>(w[k].asInt(0));
        }
        return out;
    }
    static bool covers(TTF_Font* f, const std::string& text) {
        if (!f) return false;
        for (uint32_t cp : utf8CodePoints(text))
            if (!needsNoGlyph(cp) && !TTF_GlyphIsProvided32(f, cp)) return false;
        return true;
    }
    // The font a label in `fontFile` shows `text` with, as the engine picks
    // it; empty when that font lacks some of the characters.
    static std::string fontFor(const std::string& fontFile, const std::string& text) {
        eng::platform().resourcesDir = resourcesDir();
        std::string used = eng::Label::create(text, fontFile, 30)->getUsedFontFile();
        eng::ReleasePool::instance().drain();
        used = fs::path(used).filename().string();
        return !used.empty() && covers(font(resource(used)), text) ? used : "";
    }
    static std::vector<std::string> strings(const eng::PlistValue& array) {
        std::vector<std::string> out;
        for (const auto& v : array.array()) out.push_back(v.asString());
        return out;
    }
};

TEST_F(FontAssets, LanguageTablesHoldAllLanguagesInOrder) {
    eng::PlistValue names = eng::loadPlistFile(resource("LanguageName.plist"));
    ASSERT_TRUE(names.isDict());
    auto name = strings(names["Name"]);
    auto code = strings(names["LanguageCode"]);
    ASSERT_EQ(name.size(), size_t(languageCount()));
    ASSERT_EQ(code.size(), size_t(languageCount()));
    // The row's code is the one a parent reads: the game's code in capitals,
    // the country for the four English rows; so the list is in index order.
    const std::map<std::string_view, std::string> countries = {{"ad", "US"}, {"em", "AU"}, {"en", "GB"}, {"px", "EN"}};
    std::map<std::string, int> shown;
    for (int i = 0; i < languageCount(); ++i) {
        const std::string_view game = languageCodes()[static_cast<size_t>(i)];
        std::string expected;
        if (auto it = countries.find(game); it != countries.end()) {
            expected = it->second;
        } else {
            for (char c : game) expected += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(code[i], expected) << "index " << i;
        EXPECT_TRUE(shown.emplace(code[i], i).second) << "two rows show \"" << code[i] << "\"";
        EXPECT_FALSE(name[i].empty()) << "index " << i;
    }
    // Every row of the popup has a name of its own.
    std::map<std::string, int> rows;
    for (int i = 0; i < languageCount(); ++i)
        EXPECT_TRUE(rows.emplace(name[i], i).second)
            << languageCodes()[static_cast<size_t>(i)] << " and " << languageCodes()[rows[name[i]]] << " are both \"" << name[i] << "\"";
    // Names in their own scripts, a few spot checks across the scripts.
    EXPECT_EQ(name[13], "English (UK)");
    EXPECT_EQ(name[10], "Deutsch");
    EXPECT_EQ(name[2], "العربية");
    EXPECT_EQ(name[26], "日本語");
    EXPECT_EQ(name[41], "Русский");

    eng::PlistValue texts = eng::loadPlistFile(resource("MultiLanguage.plist"));
    ASSERT_TRUE(texts.isDict());
    auto titles = strings(texts["Dazzle Duo"]);
    ASSERT_EQ(titles.size(), size_t(languageCount()));
    for (int i = 0; i < languageCount(); ++i) EXPECT_FALSE(titles[i].empty()) << "index " << i;
    EXPECT_EQ(titles[kEnglishLanguageID], "Dazzle Duo");
}

TEST_F(FontAssets, FontsTheGameAsksForOpen) {
    for (const char* f : {"GROBOLD.ttf", "Arial.ttf", "Arial Bold.ttf"}) {
        EXPECT_NE(font(resource(f)), nullptr) << f << ": " << TTF_GetError();
    }
    auto alts = fallbacks();
    ASSERT_GE(alts.size(), 8u);
    for (const auto& f : alts) EXPECT_NE(font(resource(f)), nullptr) << f << ": " << TTF_GetError();
}

// Names in "Arial", codes in "Arial Bold", titles in "GROBOLD" (the popup and
// the main screen): each must find a font with all its characters and render.
TEST_F(FontAssets, EveryNameCodeAndTitleRenders) {
    eng::PlistValue names = eng::loadPlistFile(resource("LanguageName.plist"));
    eng::PlistValue texts = eng::loadPlistFile(resource("MultiLanguage.plist"));
    std::vector<std::pair<std::string, std::string>> cases;  // (font file, text)
    for (const auto& s : strings(names["Name"])) cases.emplace_back("Arial.ttf", s);
    for (const auto& s : strings(names["LanguageCode"])) cases.emplace_back("Arial Bold.ttf", s);
    for (const auto& s : strings(texts["Dazzle Duo"])) cases.emplace_back("GROBOLD.ttf", s);
    ASSERT_EQ(cases.size(), 3u * languageCount());
    for (const auto& [file, text] : cases) {
        SCOPED_TRACE(file + ": " + text);
        std::string used = fontFor(file, text);
        ASSERT_FALSE(used.empty()) << "no font has every character";
        TTF_Font* f = font(resource(used));
        setScriptFor(f, text);
        SDL_Color black{0, 0, 0, 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), black);
        ASSERT_NE(s, nullptr) << TTF_GetError();
        EXPECT_GT(s->w, 10);
        size_t ink = 0;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
                ink += a > 128;
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        EXPECT_GT(ink, 20u) << "nothing visible";
    }
}

// The language list writes every name in "Arial", a regular face: the names
// the list's font lacks come from regular fallbacks, and every name in the
// Latin script (Vietnamese too) is set in "Arial" itself.
TEST_F(FontAssets, EveryNameOfTheListIsInARegularFace) {
    eng::PlistValue names = eng::loadPlistFile(resource("LanguageName.plist"));
    for (const auto& name : strings(names["Name"])) {
        SCOPED_TRACE(name);
        const std::string used = fontFor("Arial.ttf", name);
        ASSERT_FALSE(used.empty());
        const char* style = TTF_FontFaceStyleName(font(resource(used)));
        ASSERT_NE(style, nullptr);
        EXPECT_STREQ(style, "Regular") << used;
        if (std::string(scriptOf(name).first) == "Latn") {
            EXPECT_EQ(used, "Arial.ttf");
        }
    }
}

// The title label is in the bold display face "GROBOLD": a title in a script
// it lacks is set in a bold fallback, not a regular one.
TEST_F(FontAssets, EveryTitleIsInABoldFace) {
    eng::PlistValue texts = eng::loadPlistFile(resource("MultiLanguage.plist"));
    for (const auto& title : strings(texts["Dazzle Duo"])) {
        SCOPED_TRACE(title);
        const std::string used = fontFor("GROBOLD.ttf", title);
        ASSERT_FALSE(used.empty());
        if (used == "GROBOLD.ttf") continue;
        const char* style = TTF_FontFaceStyleName(font(resource(used)));
        ASSERT_NE(style, nullptr);
        EXPECT_STREQ(style, "Bold") << used;
    }
}

// Every fallback has its weight in the list, and its face says the same.
TEST_F(FontAssets, FallbackWeightsMatchTheirFaces) {
    const auto declared = weights();
    EXPECT_EQ(declared.at("GROBOLD.ttf"), 700);
    EXPECT_EQ(declared.at("Arial.ttf"), 400);
    for (const auto& f : fallbacks()) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(declared.count(f));
        const char* style = TTF_FontFaceStyleName(font(resource(f)));
        ASSERT_NE(style, nullptr);
        EXPECT_STREQ(style, declared.at(f) >= 700 ? "Bold" : "Regular");
    }
}

// Subsetting must keep the shaping rules (Arabic joining, Indic conjuncts and
// vowel signs): every text measures exactly as in the font it came from, or,
// in a face drawn smaller (the title's), as much smaller as the face's scale
// (letters shaped apart would be wider by far more than the rounding).
TEST_F(FontAssets, SubsetFontsShapeLikeTheirSources) {
    std::ifstream in(resource("FontSources.txt"));
    ASSERT_TRUE(in) << "FontSources.txt missing";
    struct Source {
        std::string path;
        int face = 0;
        double scale = 1.0;
    };
    std::map<std::string, Source> source;  // by file
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string file, path, face, package, scale;
        std::getline(row, file, '\t');
        std::getline(row, path, '\t');
        std::getline(row, face, '\t');
        std::getline(row, package, '\t');
        std::getline(row, scale, '\t');
        ASSERT_FALSE(scale.empty()) << line;
        source[file] = {path, std::stoi(face), std::stod(scale)};
    }
    ASSERT_GE(source.size(), 11u);

    eng::PlistValue names = eng::loadPlistFile(resource("LanguageName.plist"));
    eng::PlistValue texts = eng::loadPlistFile(resource("MultiLanguage.plist"));
    std::vector<std::pair<std::string, std::string>> cases;
    for (const auto& s : strings(names["Name"])) cases.emplace_back("Arial.ttf", s);
    for (const auto& s : strings(texts["Dazzle Duo"])) cases.emplace_back("GROBOLD.ttf", s);
    int compared = 0;
    for (const auto& [file, text] : cases) {
        std::string used = fontFor(file, text);
        if (used.empty() || !source.count(used)) continue;  // reported by the test above
        const auto& [path, face, scale] = source[used];
        if (!fs::exists(path)) GTEST_SKIP() << "source fonts not installed: " << path;
        const int size = scale == 1.0 ? 30 : 200;
        TTF_Font* subset = font(resource(used), 0, size);
        TTF_Font* original = font(path, face, size);
        ASSERT_NE(original, nullptr) << path;
        // Letters the generator built from the face's own glyphs (Vietnamese
        // in "Arial") have nothing to compare with in the source.
        if (!covers(original, text)) {
            ++compared;
            continue;
        }
        setScriptFor(subset, text);
        setScriptFor(original, text);
        int sw = 0, sh = 0, ow = 0, oh = 0;
        ASSERT_EQ(TTF_SizeUTF8(subset, text.c_str(), &sw, &sh), 0);
        ASSERT_EQ(TTF_SizeUTF8(original, text.c_str(), &ow, &oh), 0);
        if (scale == 1.0)
            EXPECT_EQ(sw, ow) << used << ": \"" << text << "\"";
        else
            EXPECT_NEAR(sw, ow * scale, 2 + 0.01 * ow) << used << " at " << scale << ": \"" << text << "\"";
        ++compared;
    }
    EXPECT_EQ(compared, 2 * languageCount());
}

}  // namespace

// The main screen shows the title as a label where no title picture exists:
// the font is shrunk to fit 1100 points and the text wraps at 580. A word
// wider than that would be broken in the middle, so every word must fit.
TEST_F(FontAssets, TitleLabelsWrapOnlyBetweenWords) {
    eng::platform().resourcesDir = resourcesDir();
    eng::PlistValue texts = eng::loadPlistFile(resource("MultiLanguage.plist"));
    std::vector<std::string> titles = strings(texts["Dazzle Duo"]);
    ASSERT_EQ(titles.size(), static_cast<size_t>(languageCount()));
    for (size_t i = 0; i < titles.size(); ++i) {
        if (titlePictureFor(static_cast<int>(i))) continue;
        SCOPED_TRACE(titles[i]);
        eng::Label* whole = eng::Label::create(titles[i], "GROBOLD", 140);
        whole->wrapText(eng::Size(1100, 0));
        std::istringstream words(titles[i]);
        for (std::string w; words >> w;) {
            eng::Label* word = eng::Label::create(w, "GROBOLD", whole->getFontSize());
            EXPECT_LE(word->getContentSize().width, 580) << w << " at " << whole->getFontSize();
        }
        eng::ReleasePool::instance().drain();
    }
}

namespace {

// What of a picture or label is drawn (its texture's visible pixels), in
// design points, for a node at scale 1 centred on its position.
eng::Rect inkBox(eng::Node* node, eng::Texture* texture) {
    const eng::Size size = node->getContentSize();
    const eng::Rect& ink = texture->visibleRect();
    const float left = node->getPosition().x - size.width / 2 + ink.minX();
    const float top = node->getPosition().y + size.height / 2 - ink.minY();
    return eng::Rect(left, top - ink.size.height, ink.size.width, ink.size.height);
}

// A button's box at the top of its idle pulse (scale 1.1 about its centre).
eng::Rect pulsedBox(const char* picture, eng::Vec2 at) {
    eng::Sprite* s = eng::Sprite::create(picture);
    const float w = s->getContentSize().width * 1.1f, h = s->getContentSize().height * 1.1f;
    return eng::Rect(at.x - w / 2, at.y - h / 2, w, h);
}

std::string describe(const eng::Rect& r) {
    std::ostringstream o;
    o << "x " << r.minX() << ".." << r.maxX() << ", y " << r.minY() << ".." << r.maxY();
    return o.str();
}

}  // namespace

// The stage of the main screen (its background's curtains, measured on the
// picture): the left curtain reaches x 78, the valance hangs down to y 691.
constexpr float kStageLeft = 80, kStageTop = 688;

// The title of every language, picture or label, lies on the stage of the
// main screen: inside the screen, right of the left curtain, under the
// valance, and clear of the buttons at the top of their pulse.
TEST_F(FontAssets, EveryTitleStandsOnTheStage) {
    eng::platform().resourcesDir = resourcesDir();
    eng::PlistValue texts = eng::loadPlistFile(resource("MultiLanguage.plist"));
    std::vector<std::string> titles = strings(texts["Dazzle Duo"]);
    ASSERT_EQ(titles.size(), static_cast<size_t>(languageCount()));
    const eng::Rect buttons[] = {pulsedBox("play.png", {280, 280}), pulsedBox("vocal-on2.png", {750, 700}),
                                 pulsedBox("mulity.png", {850, 700})};
    for (const eng::Rect& b : buttons) ASSERT_GT(b.size.width, 0);
    for (int i = 0; i < languageCount(); ++i) {
        SCOPED_TRACE(std::string(languageCodes()[static_cast<size_t>(i)]) + ": " + titles[i]);
        eng::Node* title = createTitle(i, titles[i]);
        const bool picture = titlePictureFor(i) != nullptr;
        eng::Texture* texture = picture ? static_cast<eng::Sprite*>(title)->getTexture()
                                        : static_cast<eng::Label*>(title)->getTexture();
        ASSERT_NE(texture, nullptr);
        const eng::Rect ink = inkBox(title, texture);
        ASSERT_GT(ink.size.height, 0);
        EXPECT_GE(ink.minX(), kStageLeft) << describe(ink);
        EXPECT_LE(ink.maxY(), kStageTop) << describe(ink);
        EXPECT_LE(ink.maxX(), 1024) << describe(ink);
        EXPECT_GE(ink.minY(), 0) << describe(ink);
        for (const eng::Rect& b : buttons) EXPECT_FALSE(ink.intersectsRect(b)) << describe(ink) << " meets " << describe(b);
        eng::ReleasePool::instance().drain();
    }
}
