#pragma once
// Helpers shared by the game tests: a recording host, a temporary folder,
// trace capture and a fixture that gives every test a fresh process state
// (globals, director, stored settings, resources).
#include "TempDir.h"
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "bridge/ViewSqueeze.h"
#include "bridge/Host.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Ref.h"
#include "engine/core/Trace.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Sound.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "game/GameScenes.h"

namespace gametest {

// The host as the tests see it: records every call, reports a set language.
class RecordingHost : public bridge::Host {
public:
    struct Shared {
        std::vector<bridge::HostCall> calls;
        std::vector<std::string> messages;
        std::string language = "en";
    };
    explicit RecordingHost(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
    void callStatic(const bridge::HostCall& call) override { s_->calls.push_back(call); }
    void showMessageBox(const std::string& title, const std::string& text) override {
        s_->messages.push_back(title + "|" + text);
    }
    std::string deviceLanguage() override { return s_->language; }

private:
    std::shared_ptr<Shared> s_;
};

using testsupport::TempDir;

// An 80 x 80 opaque picture (PNG).
inline const unsigned char kSquarePng[] = {0x89,0x50,0x4e,0x47,0x0d,0x0a,0x1a,0x0a,0x00,0x00,0x00,0x0d,0x49,0x48,0x44,0x52,0x00,0x00,0x00,0x50,0x00,0x00,0x00,0x50,0x08,0x06,0x00,0x00,0x00,0x8e,0x11,0xf2,0xad,0x00,0x00,0x00,0x80,0x49,0x44,0x41,0x54,0x78,0xda,0xed,0xd0,0x41,0x11,0x00,0x20,0x08,0x00,0x30,0x31,0x92,0x99,0x0c,0x4b,0x2b,0xe8,0xc0,0xf1,0xdc,0x22,0x2c,0xf2,0xbf,0x3a,0x8c,0x5d,0x05,0x02,0x05,0x0a,0x14,0x88,0x40,0x81,0x02,0x05,0x22,0x50,0xa0,0x40,0x81,0x08,0x14,0x28,0x50,0x20,0x02,0x05,0x0a,0x14,0x88,0x40,0x81,0x02,0x05,0x22,0x50,0xa0,0x40,0x81,0x08,0x14,0x28,0x50,0x20,0x02,0x05,0x0a,0x14,0x88,0x40,0x81,0x02,0x05,0x22,0x50,0xa0,0x40,0x81,0x02,0x11,0x28,0x50,0xa0,0x40,0x04,0x0a,0x14,0x28,0x10,0x81,0x02,0x05,0x0a,0x44,0xa0,0x40,0x81,0x02,0x11,0x28,0x50,0xa0,0x40,0x04,0x0a,0x14,0x28,0x10,0x81,0x02,0x05,0x0a,0x44,0xa0,0x40,0x81,0x02,0x11,0xb8,0xa7,0x01,0xd7,0xf2,0x02,0xfd,0x9b,0x0a,0x05,0x8b,0x00,0x00,0x00,0x00,0x49,0x45,0x4e,0x44,0xae,0x42,0x60,0x82};

// A property list holding `body` (the part inside <plist>).
inline std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Trace lines of a kind, as text.
inline std::vector<std::string> traceLines(const std::string& captured) {
    std::vector<std::string> out;
    std::istringstream in(captured);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

inline bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Whether a log text reports a fault: a missing picture, sound or particle
// file, a scene nobody registered, a failed request (case does not matter).
inline bool reportsAFault(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"cannot", "error", "fail", "missing", "no scene", "not a particle", "no picture", "broken"})
        if (contains(text, word)) return true;
    return false;
}

// Lines that contain every one of `parts`.
inline std::vector<std::string> matching(const std::vector<std::string>& lines,
                                         std::initializer_list<std::string> parts) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        bool all = true;
        for (const std::string& p : parts) all = all && contains(l, p);
        if (all) out.push_back(l);
    }
    return out;
}

// A fresh process for each test: globals at their load values, an empty
// stage, stored settings in a temporary file, resources from `resourcesDir()`
// (the generated ones when they exist, else an empty folder), a recording
// host, and the trace captured.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        eng::Trace::instance().startCapture();
        resetProcessGlobals();
        registerGameScenes();
        ScalePixels = 100.0f;
        IsScaleWithAnimation = false;
        host_ = std::make_shared<RecordingHost::Shared>();
        bridge::setHost(std::make_unique<RecordingHost>(host_));
        eng::PlatformConfig& p = eng::platform();
        p.headless = true;
        p.dataDir = data_.path();
        p.resourcesDir = resourcesDir();
        p.deviceLanguage.clear();
        p.options.clear();
        // Analytics hits go to a local port nothing listens on.
        p.options["analytics-endpoint"] = "http://127.0.0.1:9";
        eng::Settings::instance().setFilePath(data_.file("Settings.plist"));
        eng::Director::instance().reset();
        eng::Director::instance().startAnimation();
        // Pictures are looked up again in this test's folder.
        eng::TextureCache::instance().removeAllTextures();
        eng::audio().setEffectsVolume(1.0f);
        eng::audio().setMusicVolume(1.0f);
    }
    void TearDown() override {
        eng::HttpClient::instance().shutdown();
        eng::Director::instance().reset();
        eng::ReleasePool::instance().drain();
        bridge::setHost(bridge::makeDefaultHost());
        eng::Trace::instance().stopCapture();
        eng::setLogToStderr(true);
    }

    // Folder the scenes load from: the generated resources when the build
    // made them, else a few stand-ins (the back arrow's picture, so the menu
    // item has a size to touch, the language cell, so the list has a length,
    // and the two particle systems the menus start).
    // Tests that need their own files override it.
    virtual std::string resourcesDir() {
        std::error_code ec;
        if (std::filesystem::exists(DZ_RESOURCES_DIR "/main_screen_bg.png", ec)) return DZ_RESOURCES_DIR;
        const std::string square(reinterpret_cast<const char*>(kSquarePng), sizeof kSquarePng);
        standIns_.write("btn_pre.png", square);
        standIns_.write("RoundBox.png", square);
        const std::string particles = plist(
            "<dict><key>maxParticles</key><integer>20</integer><key>duration</key><real>0.5</real>"
            "<key>particleLifespan</key><real>0.5</real><key>speed</key><real>100</real>"
            "<key>startParticleSize</key><real>8</real><key>emitterType</key><integer>0</integer></dict>");
        standIns_.write("fireworkstars.plist", particles);
        standIns_.write("Pink_Star_Particle.plist", particles);
        return standIns_.path();
    }

    // Runs the frame loop for `seconds` of game time, 1/60 s a frame.
    void run(double seconds) {
        int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) eng::Director::instance().mainLoop(1.0f / 60.0f);
    }
    void frame() { eng::Director::instance().mainLoop(1.0f / 60.0f); }

    // Touches and keys as the host delivers them (design points).
    void down(float x, float y, int id = 1) {
        eng::Director::instance().handleTouch(eng::TouchPhase::Began, id, eng::Vec2(x, y));
    }
    void move(float x, float y, int id = 1) {
        eng::Director::instance().handleTouch(eng::TouchPhase::Moved, id, eng::Vec2(x, y));
    }
    void up(float x, float y, int id = 1) {
        eng::Director::instance().handleTouch(eng::TouchPhase::Ended, id, eng::Vec2(x, y));
    }
    // Down, one frame, up at the same point, one frame.
    void tap(float x, float y) {
        down(x, y);
        frame();
        up(x, y);
        frame();
    }
    void back() { eng::Director::instance().handleBackKey(); }
    // The centre of a node's box in world space.
    static eng::Vec2 centreOf(const eng::Node* n) {
        eng::Rect r = n->worldBoundingBox();
        return eng::Vec2(r.midX(), r.midY());
    }
    void tapNode(const eng::Node* n) {
        eng::Vec2 c = centreOf(n);
        tap(c.x, c.y);
    }
    // Trace lines so far (since the last forget()) holding every one of `parts`.
    size_t count(std::initializer_list<std::string> parts) {
        collect();
        return matching(seen_, parts).size();
    }
    // Collects the trace so far into seen_ (and returns it).
    const std::vector<std::string>& collect() {
        for (auto& l : trace()) seen_.push_back(l);
        return seen_;
    }
    void forget() {
        collect();
        seen_.clear();
    }
    std::vector<std::string> seen_;

    // The running scene's layer (the incoming one's during a transition).
    eng::Node* runningLayer() {
        eng::Scene* s = eng::Director::instance().getRunningScene();
        if (!s) return nullptr;
        if (eng::TransitionScene* t = s->asTransition()) s = t->getInScene();
        return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
    }
    std::string runningName() {
        eng::Node* l = runningLayer();
        return l && l->className() ? l->className() : "";
    }
    template <class T>
    T* running() {
        return dynamic_cast<T*>(runningLayer());
    }
    bool inTransition() {
        eng::Scene* s = eng::Director::instance().getRunningScene();
        return s && s->asTransition();
    }
    // Starts a scene the way the game does and lets it take the stage.
    void start(eng::Scene* s) {
        eng::Director::instance().runWithScene(s);
        frame();
    }

    std::vector<std::string> trace() { return traceLines(eng::Trace::instance().takeCaptured()); }

    // Names of the host methods called so far, and forget them.
    std::vector<std::string> takeHostCalls() {
        std::vector<std::string> names;
        for (const auto& c : host_->calls) names.push_back(c.method);
        host_->calls.clear();
        return names;
    }

    std::shared_ptr<RecordingHost::Shared> host_;
    TempDir data_;
    TempDir emptyResources_;
    TempDir standIns_;
};

}  // namespace gametest
