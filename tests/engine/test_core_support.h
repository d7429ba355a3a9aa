#pragma once
// Shared set-up for the engine core tests: a running scene on the director,
// stepped with the headless clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Trace.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace coretest {

constexpr float kDt = 1.0f / 60.0f;

inline void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(kDt);
}

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        eng::Director::instance().reset();
        scene = eng::Scene::create();
        eng::Director::instance().runWithScene(scene);
        frames(1);  // the scene takes the stage
        ASSERT_EQ(eng::Director::instance().getRunningScene(), scene);
    }
    void TearDown() override {
        eng::Director::instance().reset();
        eng::ReleasePool::instance().drain();
    }
    // Game time of the frame about to run.
    double now() const { return eng::Director::instance().getTotalTime(); }

    eng::Scene* scene = nullptr;
};

// A layer that writes down every touch event it receives.
class RecordingLayer : public eng::Layer {
public:
    static RecordingLayer* create(std::vector<std::string>* log, std::string name) {
        auto* l = new RecordingLayer();
        l->init();
        l->log_ = log;
        l->name_ = std::move(name);
        l->autorelease();
        return l;
    }
    void onTouchesBegan(const std::vector<eng::Touch*>& t) override { note("began", t); }
    void onTouchesMoved(const std::vector<eng::Touch*>& t) override { note("moved", t); }
    void onTouchesEnded(const std::vector<eng::Touch*>& t) override { note("ended", t); }
    void onTouchesCancelled(const std::vector<eng::Touch*>& t) override { note("cancelled", t); }
    void keyBackClicked() override { log_->push_back(name_ + ":back"); }

private:
    void note(const char* what, const std::vector<eng::Touch*>& t) {
        log_->push_back(name_ + ":" + what + ":" + std::to_string(t.size()));
    }
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

}  // namespace coretest
