#pragma once
// The spa (activity 2). For now the scene shows its room, marks itself as the
// current activity, posts its analytics hit and takes the back key (to the
// activity selection); the activity itself is built on this frame.
#include "app/SceneFrame.h"

class ph1_SpaView : public SceneFrame<ph1_SpaView, ActivityLayer> {
public:
    bool init() override;
    const char* className() const override { return "ph1_SpaView"; }
};
