#pragma once
// The baby's hair salon. For now the scene shows its room, marks itself as the
// current activity, posts its analytics hit and takes the back key (to the
// activity selection); the activity itself is built on this frame.
#include <vector>

#include "app/SceneFrame.h"

namespace eng {
class Sprite;
}

class HairSalon : public SceneFrame<HairSalon> {
public:
    bool init() override;
    const char* className() const override { return "HairSalon"; }

    void keyBackClicked() override;

    eng::Sprite* background() const { return background_; }

private:
    eng::Sprite* background_ = nullptr;
};
