/*
 * Moves eyes by an offset from their stored rest positions, so repeated calls don't add up: with
 * follow 0.02, a finger 100 points right of the centre shifts them 2 points.
 */
#include "common/EyeGlance.h"

#include "engine/scene/Node.h"

void EyeGlance::rest(std::initializer_list<eng::Node*> eyes) {
    eyes_.clear();
    for (eng::Node* e : eyes)
        if (e) eyes_.emplace_back(e, e->getPosition());
}

void EyeGlance::lookAt(const eng::Vec2& finger) const {
    const eng::Vec2 glance = (finger - centre_) * follow_;
    for (const auto& [eye, at] : eyes_) eye->setPosition(at + glance);
}

void EyeGlance::lookAhead() const {
    for (const auto& [eye, at] : eyes_) eye->setPosition(at);
}
