/*
 * Bends the progress of an inner action: ActionEase keeps the time, passes t through the curve of
 * its subclass and hands the result to the inner update(), so the inner step() is not used.
 */
#include <cmath>

#include "engine/actions/Actions.h"

namespace eng {

namespace ease {

float backIn(float t) {
    const float s = 1.70158f;
    // Dips below 0 before reaching 1: t = 0.5 gives about −0.088.
    return t * t * ((s + 1) * t - s);
}

float backInOut(float t) {
    const float s = 1.70158f * 1.525f;
    float u = t * 2;
    if (u < 1) return (u * u * ((s + 1) * u - s)) / 2;
    u -= 2;
    return (u * u * ((s + 1) * u + s)) / 2 + 1;
}

float elasticIn(float t, float period) {
    // The formula leaves a small remainder at t = 0, so the ends are returned exactly.
    if (t == 0 || t == 1) return t;
    if (period <= 0) return t;  // no oscillation to speak of
    float q = period / 4;
    float u = t - 1;
    return -std::pow(2.0f, 10 * u) * std::sin((u - q) * 2 * kPi / period);
}

}  // namespace ease

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) return false;
    inner->retain();
    inner_ = inner;
    ActionInterval::initWithDuration(inner->duration());
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The curves can leave [0, 1], so the inner update() must cope with such values.
    if (target_) inner_->update(ease(t));
}

namespace {
template <class T>
T* makeEase(ActionInterval* inner) {
    auto* e = new T();
    if (!e->initWithAction(inner)) {
        delete e;
        return nullptr;
    }
    e->autorelease();
    return e;
}
}  // namespace

EaseBackIn* EaseBackIn::create(ActionInterval* inner) { return makeEase<EaseBackIn>(inner); }
EaseBackInOut* EaseBackInOut::create(ActionInterval* inner) { return makeEase<EaseBackInOut>(inner); }

EaseElasticIn* EaseElasticIn::create(ActionInterval* inner, float period) {
    auto* e = makeEase<EaseElasticIn>(inner);
    // makeEase() gives null for a missing inner action.
    if (e) e->period_ = period;
    return e;
}

}  // namespace eng
