#pragma once
// The dress-up (activity 4). For now the scene shows its room, marks itself as the
// current activity, posts its analytics hit and takes the back key (to the
// activity selection); the activity itself is built on this frame.
#include "app/SceneFrame.h"

class ph3_dressup : public SceneFrame<ph3_dressup, ActivityLayer> {
public:
    bool init() override;
    const char* className() const override { return "ph3_dressup"; }
};
