/*
 * Animates a node's position, scale, rotation, opacity, colour or visibility over time. create()
 * stores the goal, startWithTarget() reads the node's current state where the effect depends on
 * it, and update(t) writes the value for that t. Most values are computed from the stored start,
 * so skipped frames and rounding do not build up. Moves and jumps also track the position they
 * last wrote, which lets several run on one node at once.
 */
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// The arguments pick the initWithDuration() of T, which must set up the base duration as well as
// its own fields.
template <class T, class... Args>
T* make(Args&&... args) {
    auto* a = new T();
    if (!a->initWithDuration(std::forward<Args>(args)...)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

// Blends two bytes in float, so b may be smaller than a: from 255 to 0 at t = 0.5 gives 127.5,
// rounded to 128. Clamping comes before the cast because an eased t outside [0, 1] would otherwise
// leave the byte range.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, v))));
}

}  // namespace

// --- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return make<MoveBy>(duration, delta); }

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever else moved the node since the last update moves our path too.
    Vec2 now = target_->getPosition();
    // Example along x: with a delta of 100 from 0, t = 0.5 writes 50. If another action then moves
    // the node to 60, start_ becomes 10 and t = 0.6 writes 70, keeping both movements.
    start_ += now - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return make<MoveTo>(duration, position); }

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    // The offset depends on where the node stands, so it stays zero until startWithTarget().
    MoveBy::initWithDuration(duration, Vec2());
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out at each start, so a repeated run heads for end_ from wherever the node is then. A
    // move running at the same time shifts the end point away from end_.
    delta_ = end_ - target->getPosition();
}

// --- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float s) { return make<ScaleTo>(duration, s, s); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return make<ScaleTo>(duration, sx, sy); }

bool ScaleTo::initWithDuration(float duration, float sx, float sy) {
    ActionInterval::initWithDuration(duration);
    endX_ = sx;
    endY_ = sy;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float s) { return make<ScaleBy>(duration, s, s); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return make<ScaleBy>(duration, sx, sy); }

void ScaleBy::startWithTarget(Node* target) {
    // Skips ScaleTo::startWithTarget(), which would take the factors as final scales.
    ActionInterval::startWithTarget(target);
    // endX_ / endY_ hold the factors here.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // With factor 2 and scale 3 the delta is 3 · 2 − 3 = 3, ending at 6. The factor itself is
    // kept, so a second run goes from 6 to 12.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// --- RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) { return make<RotateTo>(duration, degrees); }

bool RotateTo::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    end_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // From 350 to 10 the difference is −340, which becomes 20: the node turns forward and ends at
    // 370, the same direction as 10. A difference of exactly −180 becomes 180.
    float d = std::fmod(end_ - start_, 360.0f);  // in (−360, 360)
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    diff_ = d;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) { return make<RotateBy>(duration, degrees); }

bool RotateBy::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    delta_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not reduced, so 720 makes two full turns. Unlike a move, this overwrites
    // rotation set by others since the last update.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- fades and tint

FadeIn* FadeIn::create(float duration) { return make<FadeIn>(duration); }
void FadeIn::update(float t) {
    // Starts from 0 whatever opacity the node had, so a half-transparent node jumps to 0 first.
    if (target_) target_->setOpacity(lerpByte(0, 255, t));
}

FadeOut* FadeOut::create(float duration) { return make<FadeOut>(duration); }
void FadeOut::update(float t) {
    if (target_) target_->setOpacity(lerpByte(255, 0, t));
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return make<FadeTo>(duration, opacity); }

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    end_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return make<TintTo>(duration, Color3B{r, g, b});
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    ActionInterval::initWithDuration(duration);
    end_ = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        Color3B{lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

// --- JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    return make<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, unsigned jumps) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // With 2 jumps, t = 0.25 gives f = 0.5 and the full height, and t = 1 gives f = 0, so the node
    // lands exactly on the linear path. With 0 jumps f stays 0 and only the linear move is left.
    float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    float y = height_ * 4 * f * (1 - f) + delta_.y * t;
    float x = delta_.x * t;
    Vec2 now = target_->getPosition();
    start_ += now - previous_;
    Vec2 p = start_ + Vec2(x, y);
    target_->setPosition(p);
    previous_ = p;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    return make<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, unsigned jumps) {
    JumpBy::initWithDuration(duration, Vec2(), height, jumps);
    end_ = position;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Must follow the base start, and replaces the zero offset from init with the way from here to
    // end_.
    delta_ = end_ - target->getPosition();
}

// --- Blink

Blink* Blink::create(float duration, unsigned blinks) { return make<Blink>(duration, blinks); }

bool Blink::initWithDuration(float duration, unsigned blinks) {
    ActionInterval::initWithDuration(duration);
    blinks_ = blinks;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    // Zero blinks would divide by zero below; the node's visibility is left alone instead.
    if (!target_ || blinks_ == 0) return;
    float slice = 1.0f / static_cast<float>(blinks_);
    float m = std::fmod(t, slice);
    // Each slice begins hidden: with 2 blinks a slice is 0.5, so the node is hidden up to t = 0.25
    // and visible until just before 0.5. At t = 1 it is hidden again, which is why stop() has to
    // restore it.
    target_->setVisible(m > slice / 2);
}

void Blink::stop() {
    // Has to come before the base stop(), which clears target_. A second stop() then finds no
    // target and changes nothing.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// --- DelayTime

DelayTime* DelayTime::create(float duration) {
    // Has no update() of its own, so it only takes up time, for instance between the steps of a
    // Sequence.
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

}  // namespace eng
