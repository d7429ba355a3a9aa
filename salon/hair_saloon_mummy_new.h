#pragma once
// The mother's hair salon: the shared salon (salon/SalonLayer.h) with the
// mother's record (long hair hanging down both sides; salon/SalonCharacter.h).
#include "salon/SalonLayer.h"

class hair_saloon_mummy_new : public SceneFrame<hair_saloon_mummy_new, SalonLayer> {
public:
    bool init() override { return initSalon(kMotherSalon); }
    const char* className() const override { return "hair_saloon_mummy_new"; }
};
