#pragma once
// The dress-up (activity 4). For now the scene shows its room, marks itself as the
// current activity, posts its analytics hit and takes the back key (to the
// activity selection); the activity itself is built on this frame.
#include <vector>

#include "app/SceneFrame.h"

namespace eng {
class Sprite;
}

class ph3_dressup : public SceneFrame<ph3_dressup> {
public:
    bool init() override;
    const char* className() const override { return "ph3_dressup"; }

    void keyBackClicked() override;

    eng::Sprite* background() const { return background_; }

private:
    eng::Sprite* background_ = nullptr;
};
