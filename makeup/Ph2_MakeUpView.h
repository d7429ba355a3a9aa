#pragma once
// The make-up (activity 3). For now the scene shows its room, marks itself as the
// current activity, posts its analytics hit and takes the back key (to the
// activity selection); the activity itself is built on this frame.
#include "app/SceneFrame.h"

class Ph2_MakeUpView : public SceneFrame<Ph2_MakeUpView, ActivityLayer> {
public:
    bool init() override;
    const char* className() const override { return "Ph2_MakeUpView"; }
};
