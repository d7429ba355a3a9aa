#pragma once
// The characters' eyes glance towards the finger (the make-up, the dress-up):
// each eyeball sits at its rest position plus (finger − centre) × follow, a
// few points at most; lifting the finger puts them back at rest.
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Node;
}

class EyeGlance {
public:
    // `centre`: the point the finger's offset is taken from; `follow`: the
    // share of that offset the eyes move by.
    EyeGlance() = default;
    EyeGlance(eng::Vec2 centre, float follow) : centre_(centre), follow_(follow) {}

    // The eyes that glance, at rest where they stand now (null entries are left out).
    void rest(std::initializer_list<eng::Node*> eyes);
    // Each eye at its rest position moved towards `finger`.
    void lookAt(const eng::Vec2& finger) const;
    // Each eye back at its rest position.
    void lookAhead() const;

private:
    eng::Vec2 centre_;
    float follow_ = 0;
    std::vector<std::pair<eng::Node*, eng::Vec2>> eyes_;
};
