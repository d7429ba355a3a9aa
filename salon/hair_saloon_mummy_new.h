#pragma once
// The mother's hair salon. For now the scene shows its room, marks itself as the
// current activity, posts its analytics hit and takes the back key (to the
// activity selection); the activity itself is built on this frame.
#include "app/SceneFrame.h"

class hair_saloon_mummy_new : public SceneFrame<hair_saloon_mummy_new, ActivityLayer> {
public:
    bool init() override;
    const char* className() const override { return "hair_saloon_mummy_new"; }
};
