#pragma once
// The hint pointer: a transparent layer that an activity scene puts over its
// content to show the player where to touch or drag next. It owns two
// pictures: a pointing hand that blinks over a spot or slides along a path,
// and a round marker that pulses around a spot. The scene decides when and
// where; each call first stops what that picture was doing, so a new hint
// replaces the previous one of the same picture. Points are design points,
// times seconds.
//
// A picture not in use is parked far off screen, fully transparent.
#include "engine/core/Math.h"
#include "engine/scene/Layer.h"

namespace eng {
class Sprite;
}

class HintAnimation : public eng::Layer {
public:
    static HintAnimation* create();
    bool init() override;
    const char* className() const override { return "HintAnimation"; }

    // The hand slides from one point to the other in `moveTime` seconds, hides,
    // comes back to the start, waits 0.2 s and shows again, `repeat` times
    // (an unsigned count: -1 repeats practically for ever), starting after
    // `delay`. The hand is drawn 50 points right of the path.
    void OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeat, int moveTime);
    // Parks the hand (the circle keeps running).
    void HideHint();
    // The hand blinks at `point` (a 1.5 s cycle that starts at once), visible
    // only after `delay`.
    void BlinkHint(const eng::Vec2& point, float delay);
    // The circle pulses at `point` (0.8 to 0.3 and back), visible after `delay`.
    void RoundHint(const eng::Vec2& point, float delay);
    // Parks the circle (the hand keeps running).
    void HideRoundHint();

    eng::Sprite* hand() const { return hand_; }
    eng::Sprite* circle() const { return circle_; }

    // They only note where the finger is; nothing is consumed.
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

private:
    void park(eng::Sprite* s, const eng::Vec2& at);
    void noteTouch(const std::vector<eng::Touch*>& touches);

    eng::Vec2 location_;
    eng::Sprite* hand_ = nullptr;    // child
    eng::Sprite* circle_ = nullptr;  // child
};
