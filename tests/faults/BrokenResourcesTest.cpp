// Every scene played from a copy of the resources in which one kind of file
// (pictures, sounds, fonts or property lists) is missing, cut short or
// garbage, and some scenes with them not files at all (FIFOs, links to an
// endless device) or larger than any file the game reads: links to the real
// files for the rest, the broken ones made in place. The scene is started, drawn into a small offscreen surface with the
// sounds really decoded (dummy audio device), played with a few of its
// controls, then left by the back key. Checked: no crash; no failure line
// written twice (a broken file is reported when it is first asked for, not
// every frame or every time it plays); where the pictures are whole the
// controls answer as they do with whole files; the back key still leads out;
// the stored language is kept. What is not a regular file of a sane size is
// refused before it is read, and the line that names it says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdlib.h>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "../game/GameTestUtil.h"
#include "app/SceneRouter.h"
#include "app/StoredKeys.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Sound.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { Pictures, Sounds, Fonts, PropertyLists };
enum class Breakage { None, Missing, CutShort, Garbage, Fifo, Endless, Oversized };

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Pictures: return "Pictures";
    case Kind::Sounds: return "Sounds";
    case Kind::Fonts: return "Fonts";
    case Kind::PropertyLists: return "PropertyLists";
    }
    return "";
}

const char* breakageName(Breakage b) {
    switch (b) {
    case Breakage::None: return "Whole";
    case Breakage::Missing: return "Missing";
    case Breakage::CutShort: return "CutShort";
    case Breakage::Garbage: return "Garbage";
    case Breakage::Fifo: return "Fifo";
    case Breakage::Endless: return "Endless";
    case Breakage::Oversized: return "Oversized";
    }
    return "";
}

bool ofKind(const fs::path& file, Kind k) {
    const std::string ext = file.extension().string();
    switch (k) {
    case Kind::Pictures: return ext == ".png";
    case Kind::Sounds: return ext == ".mp3" || ext == ".wav";
    case Kind::Fonts: return ext == ".ttf" || ext == ".otf";
    case Kind::PropertyLists: return ext == ".plist";
    }
    return false;
}

// Past the largest limit of any kind of file the game reads.
constexpr uintmax_t kOversized = (uintmax_t{64} << 20) + 1;

bool notAFile(Breakage b) { return b == Breakage::Fifo || b == Breakage::Endless || b == Breakage::Oversized; }

// One gesture in design points: a tap when it lasts 0 s, else a drag.
struct Gesture {
    float x1, y1, x2 = -1, y2 = -1;
    float seconds = 0;
};

// How each scene is played: what the player does, and where the back key
// leads afterwards (null: the back key is the host's there).
struct ScenePlay {
    SceneId id;
    const char* name;
    std::vector<Gesture> input;
    size_t controls;  // control events the input gives with whole files
    const char* backTo;
};

const std::vector<ScenePlay>& scenePlays() {
    static const std::vector<ScenePlay> plays = {
        {SceneId::Main, "MainScreen", {{280, 280}}, 1, nullptr},  // play
        {SceneId::ActivitySelection, "ActivitySelection", {{960, 384}, {960, 384}}, 2, "MainScreen"},
        {SceneId::CharacterSelection, "CharacterSelection", {}, 0, "level_screen"},
        {SceneId::MummySalon, "MummySalon", {{834, 105}, {380, 470, 680, 470, 1.0f}, {518, 71}, {530, 620, 380, 380, 0.8f}}, 2,
         "level_screen"},  // the shower over the hair, the towel
        {SceneId::BabySalon, "BabySalon", {{834, 105}, {380, 470, 680, 470, 1.0f}}, 1, "level_screen"},
        {SceneId::Spa, "Spa", {{63, 606, 606, 540, 1.0f}, {63, 606, 390, 450, 1.0f}}, 2, "level_screen"},  // purple brush
        {SceneId::MakeUp, "MakeUp", {{72, 593}, {75, 376}, {66, 168}, {512, 434, 900, 700, 0.4f}}, 3, "level_screen"},
        {SceneId::DressUp, "DressUp", {{50, 602}, {56, 372}, {979, 710}}, 3, "level_screen"},  // two hair styles, done
    };
    return plays;
}

struct Case {
    size_t scene;  // index into scenePlays()
    Kind kind;
    Breakage breakage;
};

std::string caseName(const testing::TestParamInfo<Case>& info) {
    return std::string(scenePlays()[info.param.scene].name) + "_" + kindName(info.param.kind) + "_" +
           breakageName(info.param.breakage);
}

std::vector<Case> allCases() {
    std::vector<Case> out;
    for (size_t s = 0; s < scenePlays().size(); ++s) {
        out.push_back({s, Kind::Pictures, Breakage::None});
        for (Kind k : {Kind::Pictures, Kind::Sounds, Kind::Fonts, Kind::PropertyLists}) {
            // Only the menus draw text.
            if (k == Kind::Fonts && scenePlays()[s].id > SceneId::CharacterSelection) continue;
            for (Breakage b : {Breakage::Missing, Breakage::CutShort, Breakage::Garbage}) out.push_back({s, k, b});
        }
    }
    // Pictures and sounds that are no files, or too large, in the main
    // screen, the mother's salon and the spa. (Fonts have a test of their
    // own; the particle files and the settings, the program's fault runs.)
    for (SceneId id : {SceneId::Main, SceneId::MummySalon, SceneId::Spa}) {
        size_t s = 0;
        while (scenePlays()[s].id != id) ++s;
        for (Kind k : {Kind::Pictures, Kind::Sounds})
            for (Breakage b : {Breakage::Fifo, Breakage::Endless, Breakage::Oversized}) out.push_back({s, k, b});
    }
    return out;
}

// The offscreen surface the frames are drawn into (one for the process).
constexpr int kSurfaceW = 128, kSurfaceH = 96;
eng::GLContext* surface() {
    static std::unique_ptr<eng::GLContext> ctx = [] {
        // The software rasteriser draws on this thread: the frames are tiny,
        // and handing them to its threads would cost more than drawing them.
        setenv("LP_NUM_THREADS", "0", 0);
        eng::GLContext::Options o;
        o.width = kSurfaceW;
        o.height = kSurfaceH;
        o.headless = true;
        return eng::GLContext::create(o);
    }();
    return ctx.get();
}

constexpr int kStoredLanguage = 5;

class BrokenResources : public gametest::GameTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        buildResources();
        // The language the player chose in an earlier session.
        data_.write("Settings.plist", gametest::plist("<dict><key>IsLocalAppLanguage</key><true/>"
                                                      "<key>MyMultiLanguageID</key><integer>5</integer></dict>"));
        GameTest::SetUp();
        // Sounds decoded for real: the dummy device, not the headless stand-in.
        eng::audio().shutdown();
        eng::platform().headless = false;
        eng::Director& d = eng::Director::instance();
        if (eng::GLContext* gl = surface()) {
            gl->makeCurrent();
            d.setFramePixels(kSurfaceW, kSurfaceH);
            if (renderer_.init()) d.setRenderer(&renderer_);
        }
    }
    void TearDown() override {
        eng::Director::instance().setRenderer(nullptr);
        GameTest::TearDown();
        eng::audio().shutdown();
        eng::platform().headless = true;
        eng::TextureCache::instance().removeAllTextures();
    }

    std::string resourcesDir() override { return copy_.path(); }

    // Links to every resource, with the files of the case's kind broken.
    void buildResources() {
        const Case c = GetParam();
        std::mt19937 random(7);
        for (const fs::directory_entry& e : fs::directory_iterator(DZ_RESOURCES_DIR)) {
            const fs::path& from = e.path();
            const std::string name = from.filename().string();
            if (c.breakage == Breakage::None || !ofKind(from, c.kind)) {
                std::error_code ec;
                fs::create_symlink(from, fs::path(copy_.path()) / name, ec);
                continue;
            }
            broken_.push_back(name);
            if (c.breakage == Breakage::Missing) continue;
            const fs::path to = fs::path(copy_.path()) / name;
            if (c.breakage == Breakage::Fifo) {
                ASSERT_EQ(::mkfifo(to.c_str(), 0644), 0) << to;
                continue;
            }
            if (c.breakage == Breakage::Endless) {
                fs::create_symlink("/dev/zero", to);
                continue;
            }
            if (c.breakage == Breakage::Oversized) {
                // Sparse: no disk taken, but more bytes than any file the game reads may have.
                copy_.write(name, "");
                fs::resize_file(to, kOversized);
                continue;
            }
            std::string bytes;
            if (c.breakage == Breakage::CutShort) {
                // The head of the file: a real header, then the end.
                std::ifstream in(from, std::ios::binary);
                bytes.resize(std::min<uintmax_t>(fs::file_size(from) / 3, 2048));
                in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            } else {
                bytes.resize(1024);
                for (char& b : bytes) b = static_cast<char>(random() & 0xff);
            }
            copy_.write(name, bytes);
        }
    }

    void play(const Gesture& g) {
        if (g.seconds <= 0) {
            tap(g.x1, g.y1);
        } else {
            const int frames = std::max(1, static_cast<int>(g.seconds * 60));
            down(g.x1, g.y1);
            for (int i = 1; i <= frames; ++i) {
                frame();
                const float f = static_cast<float>(i) / static_cast<float>(frames);
                move(g.x1 + (g.x2 - g.x1) * f, g.y1 + (g.y2 - g.y1) * f);
            }
            up(g.x2, g.y2);
        }
        run(1.3);  // touch locks and flights are over
    }

    size_t controls() { return count({"\"ev\":\"control\""}); }

    testsupport::TempDir copy_;
    std::vector<std::string> broken_;
    eng::Renderer renderer_;
};

TEST_P(BrokenResources, TheScenePlaysOnAndEachFailureIsLoggedOnce) {
    const Case c = GetParam();
    const ScenePlay& s = scenePlays()[c.scene];
    eng::Scene* scene = makeScene(s.id);
    ASSERT_NE(scene, nullptr);
    start(scene);
    run(3.5);  // the opening: touches come on
    for (const Gesture& g : s.input) play(g);
    const size_t answered = controls();
    if (s.backTo) {
        back();
        run(1.0);  // the fade's incoming scene is on stage from its start
    }

    // Each failure line once.
    std::map<std::string, int> failures;
    size_t aboutBroken = 0, refused = 0;
    for (const std::string& line : collect()) {
        if (!gametest::contains(line, "\"ev\":\"log\"") || !gametest::reportsAFault(line)) continue;
        // Analytics hits fail in tests (nothing listens) once per scene shown.
        if (gametest::contains(line, "error buffer: ") || gametest::contains(line, "response failed")) continue;
        ++failures[line];
        for (const std::string& b : broken_)
            if (gametest::contains(line, b)) {
                ++aboutBroken;
                const bool why = gametest::contains(line, "not a regular file") ||
                                 gametest::contains(line, "bytes, more than the");
                refused += why;
                if (notAFile(c.breakage)) {
                    EXPECT_TRUE(why) << "named without the reason: " << line;
                }
                break;
            }
    }
    for (const auto& [line, n] : failures) EXPECT_EQ(n, 1) << "logged " << n << " times: " << line;
    if (c.breakage == Breakage::None) {
        EXPECT_TRUE(failures.empty()) << (failures.empty() ? "" : failures.begin()->first);
    } else if (c.kind == Kind::Pictures || (c.kind == Kind::Sounds && c.breakage == Breakage::Missing)) {
        // Every scene shows pictures and plays sounds: a broken one is told.
        EXPECT_GT(aboutBroken, 0u) << "no line names a broken file";
    }
    if (notAFile(c.breakage)) {
        // Each scene reads files of every kind it is played with here.
        EXPECT_GT(refused, 0u) << "no line says a file was refused";
    }

    // With whole pictures every control is there to be touched.
    if (c.kind != Kind::Pictures) {
        EXPECT_EQ(answered, s.controls) << "controls answered";
    }
    if (s.backTo) {
        EXPECT_EQ(runningName(), s.backTo);
    }

    // The stored language is still there.
    eng::Settings::instance().syncPending(true);
    eng::PlistValue stored = eng::loadPlistFile(data_.file("Settings.plist"));
    EXPECT_TRUE(stored[kIsLocalAppLanguage].asBool());
    EXPECT_EQ(stored[kMyMultiLanguageID].asDouble(0), kStoredLanguage);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, BrokenResources, testing::ValuesIn(allCases()), caseName);

}  // namespace
