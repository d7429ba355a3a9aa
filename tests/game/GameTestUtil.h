#pragma once
// Helpers shared by the game tests: a recording host, a temporary folder,
// trace capture and a fixture that gives every test a fresh process state
// (globals, director, stored settings, resources).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/ViewSqueeze.h"
#include "bridge/Host.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Ref.h"
#include "engine/core/Trace.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Director.h"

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

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dzgame-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        path_ = mkdtemp(buf.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }

private:
    std::string path_;
};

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
        eng::Settings::instance().setFilePath(data_.file("Settings.plist"));
        eng::Director::instance().reset();
        eng::Director::instance().startAnimation();
        eng::audio().setEffectsVolume(1.0f);
        eng::audio().setMusicVolume(1.0f);
    }
    void TearDown() override {
        eng::Director::instance().reset();
        eng::ReleasePool::instance().drain();
        bridge::setHost(bridge::makeDefaultHost());
        eng::Trace::instance().stopCapture();
        eng::setLogToStderr(true);
    }

    // Folder the scenes load from; tests that need their own files override it.
    virtual std::string resourcesDir() {
        std::error_code ec;
        if (std::filesystem::exists(DZ_RESOURCES_DIR "/main_screen_bg.png", ec)) return DZ_RESOURCES_DIR;
        return emptyResources_.path();
    }

    // Runs the frame loop for `seconds` of game time, 1/60 s a frame.
    void run(double seconds) {
        int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) eng::Director::instance().mainLoop(1.0f / 60.0f);
    }
    void frame() { eng::Director::instance().mainLoop(1.0f / 60.0f); }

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
};

}  // namespace gametest
