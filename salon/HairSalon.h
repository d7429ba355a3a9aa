#pragma once
// The baby's hair salon: the shared salon (salon/SalonLayer.h) with the baby's
// record (short, mostly curly hair; salon/SalonCharacter.h).
#include "salon/SalonLayer.h"

class HairSalon : public SceneFrame<HairSalon, SalonLayer> {
public:
    bool init() override { return initSalon(kBabySalon); }
    const char* className() const override { return "HairSalon"; }
};
