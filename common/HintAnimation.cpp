/*
 * Shows touch hints with two sprites, a hand and a circle, that live as long as the layer. Both
 * start transparent and far away. Each hint method stops the sprite's running actions, places it
 * and starts new ones, so a new hint replaces the previous one on that sprite. The hide methods
 * park the sprite again.
 */
#include "common/HintAnimation.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

constexpr const char* kHandPicture = "Indication_Hand.png";
constexpr const char* kCirclePicture = "Indication2.png";
// Where a picture waits before its first hint, and where a hidden one goes.
const Vec2 kParkedAtStart(1000000, 1000000);
const Vec2 kParkedWhenHidden(10000, 100000);
// The hand's fingertip sits this far left of the picture's centre.
constexpr float kHandOffsetX = 50;
constexpr int kCircleZ = 100000;

}  // namespace

HintAnimation* HintAnimation::create() { return createAuto<HintAnimation>(); }

bool HintAnimation::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    hand_ = Sprite::create(kHandPicture);
    circle_ = Sprite::create(kCirclePicture);
    for (Sprite* s : {hand_, circle_}) {
        s->setScale(1.0f);
        s->setPosition(kParkedAtStart);
        addChild(s);
        s->setOpacity(0);
    }
    return true;
}

void HintAnimation::park(Sprite* s, const Vec2& at) {
    // Stopping comes first; an action left running would move the sprite or fade it in again.
    s->stopAllActions();
    s->setPosition(at);
    s->setOpacity(0);
}

void HintAnimation::OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeat,
                                        int moveTime) {
    // The offset moves the centre right so that the fingertip lands on the point: fromX 200 puts
    // the centre at 250.
    const Vec2 from(fromX + kHandOffsetX, fromY);
    const Vec2 to(toX + kHandOffsetX, toY);
    hand_->setFlippedX(false);
    hand_->stopAllActions();
    hand_->setRotation(0);
    hand_->setPosition(from);
    hand_->runAction(Sequence::create(DelayTime::create(delay), Show::create(), nullptr));
    // One pass slides to the target, hides, jumps back to the start and reappears after 0.2 s.
    // With moveTime 2 and repeat 3 the passes take 6.6 s after the delay, and the hand then stays
    // at the start until it is hidden.
    auto* slide = Sequence::create(MoveTo::create(static_cast<float>(moveTime), to), Hide::create(),
                                   Place::create(from), DelayTime::create(0.2f), Show::create(), nullptr);
    // The zero-length fade restores the opacity that init or park had set to 0.
    hand_->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(0),
                                      Repeat::create(slide, static_cast<unsigned>(repeat)), nullptr));
    log("hay ooooooooooooooooooooooooooooooooooooooooooooooooooooo");
}

void HintAnimation::HideHint() { park(hand_, kParkedWhenHidden); }

void HintAnimation::HideRoundHint() { park(circle_, kParkedWhenHidden); }

void HintAnimation::BlinkHint(const Vec2& point, float delay) {
    // Zero scale keeps the hand out of sight during the delay, because the blink loop below starts
    // at once. A cycle lasts 1.5 s, so with a delay of 1 s the hand first appears as its fade-out
    // begins.
    hand_->setScale(0);
    hand_->stopAllActions();
    hand_->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(0, 1.0f), nullptr));
    hand_->setRotation(0);
    // A slide stopped between its Hide and Show steps leaves the hand invisible, so this undoes
    // that.
    hand_->setVisible(true);
    hand_->setPosition(point);
    hand_->runAction(RepeatForever::create(Sequence::create(FadeIn::create(0.5f), DelayTime::create(0.5f),
                                                            FadeOut::create(0.3f), DelayTime::create(0.2f), nullptr)));
}

void HintAnimation::RoundHint(const Vec2& point, float delay) {
    circle_->setScale(0);
    circle_->stopAllActions();
    reorderChild(circle_, kCircleZ);
    // The opacity of 0 left by init or park hides the circle until this fade runs after the delay.
    circle_->runAction(
        Sequence::create(DelayTime::create(delay), FadeTo::create(0.01f, 255), ScaleTo::create(0, 0.8f), nullptr));
    circle_->setRotation(0);
    circle_->setVisible(true);
    circle_->setPosition(point);
    // Runs alongside the delayed sequence and pulses the scale between 0.3 and 0.8, 1.02 s per
    // cycle.
    circle_->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.3f), DelayTime::create(0.01f),
                                                              ScaleTo::create(0.5f, 0.8f), DelayTime::create(0.01f),
                                                              nullptr)));
}

void HintAnimation::noteTouch(const std::vector<Touch*>& touches) {
    // Only the first touch counts, converted to this layer's coordinates; an empty list keeps the
    // last location.
    if (!touches.empty()) location_ = convertToNodeSpace(touches.front()->getLocation());
}

void HintAnimation::onTouchesBegan(const std::vector<Touch*>& touches) { noteTouch(touches); }
void HintAnimation::onTouchesMoved(const std::vector<Touch*>& touches) { noteTouch(touches); }
void HintAnimation::onTouchesEnded(const std::vector<Touch*>& touches) { noteTouch(touches); }
