#pragma once
// The first scene: the maker's picture for half a second, then the main screen.
#include "common/SceneFrame.h"

namespace eng {
class Sprite;
}

class SplashScreen : public SceneFrame<SplashScreen> {
public:
    bool init() override;
    const char* className() const override { return "SplashScreen"; }

    // Replaces the running scene with the main screen, without a transition.
    void RunMyScene(float dt = 0);

private:
    eng::Sprite* splash_ = nullptr;
};
