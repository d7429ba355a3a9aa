/*
 * Turns frame times into progress from 0 to 1 for update(); starting on a target rewinds the
 * clock.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

bool ActionInterval::initWithDuration(float d) {
    duration_ = std::max(d, 0.0f);
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    // The first step drops its dt: with duration 2, steps of 0.5 give 0, 0.25, 0.5.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // Zero duration gives 1 at once, without dividing.
    float t = duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1.0f;
    if (duration_ <= 0) elapsed_ = std::max(elapsed_, static_cast<double>(duration_));
    update(std::max(0.0f, t));
}

}  // namespace eng
