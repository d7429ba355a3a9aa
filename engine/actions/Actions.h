#pragma once
// Every kind of action: moves, scales, rotations, fades, tints, jumps, blinks,
// delays, instant changes, call-backs, sequences, spawns, repeats, speed and
// the eased forms.
//
// Each kind has a static create(...) returning an autoreleased action, or null
// for bad arguments (a missing inner action). Composite actions retain their
// parts. An action may be started again (by a repeat, a sequence or another
// runAction after it finished): it starts cleanly from its target's state at
// that moment.
//
// [SECTION] intervals   moves, scales, turns, fades, tints, jumps, blinks, delays
// [SECTION] instants    show, hide, place, flips, call-backs
// [SECTION] composites  sequence, spawn, repeat, repeat forever, speed
// [SECTION] easings     the curves and the eased forms
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Math.h"

namespace eng {

// ---------------------------------------------------------------- [SECTION] intervals

// Moves by an offset. Moves (and jumps) stack: a node running two of them at
// once goes the sum of both ways.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

protected:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale the node has when it starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
};

// Turns to an angle the short way: the difference is brought into (−180, 180].
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float end_ = 0;
    float start_ = 0;
    float diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float delta_ = 0;
    float start_ = 0;
};

// Opacity from 0 up to 255.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    void update(float t) override;
};

// Opacity from 255 down to 0.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void update(float t) override;
};

// Opacity from its value at the start to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool initWithDuration(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B start_;
    Color3B end_;
};

// Hops `jumps` times while moving by `delta`: the y offset of each hop is
// height · 4 · f · (1 − f) with f = (t · jumps) mod 1, on top of the linear move.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, unsigned jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    float height_ = 0;
    unsigned jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, unsigned jumps);
    void startWithTarget(Node* target) override;

protected:
    Vec2 end_;
};

// n blinks over the duration: visible while (t mod 1/n) > 1/(2n). The
// visibility the node had at the start comes back when the blink stops.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned blinks);
    bool initWithDuration(float duration, unsigned blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    unsigned blinks_ = 1;
    bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

// ---------------------------------------------------------------- [SECTION] instants

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;

protected:
    Vec2 position_;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    void update(float t) override;

protected:
    bool flipped_ = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    void update(float t) override;

protected:
    bool flipped_ = false;
};

// Calls a function (once each time it runs).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

protected:
    std::function<void()> fn_;
};

// Calls a function with the node running the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;

protected:
    std::function<void(Node*)> fn_;
};

// ---------------------------------------------------------------- [SECTION] composites

// Runs its steps one after another; the time is split by the steps'
// durations. Each step starts when it is reached and is stopped when it is
// over; stopping the sequence stops the step that is running.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> steps) {
        return createWithArray(std::vector<FiniteTimeAction*>(steps));
    }
    // Sequence::create(a, b, c) and Sequence::create(a, b, nullptr) both work.
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        std::vector<FiniteTimeAction*> v{first};
        (push(v, more), ...);
        return createWithArray(v);
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create({a, b}); }
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& steps);
    bool initWithArray(const std::vector<FiniteTimeAction*>& steps);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    size_t stepCount() const { return steps_.size(); }
    // Index of the step running now (stepCount() once all are over).
    size_t currentStep() const { return current_; }

private:
    static void push(std::vector<FiniteTimeAction*>& v, FiniteTimeAction* a) { v.push_back(a); }
    static void push(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}

    std::vector<FiniteTimeAction*> steps_;  // retained
    std::vector<float> ends_;               // time at which each step is over
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its parts together; lasts as long as its longest part. Each part is
// stopped when its own time is over.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> parts) {
        return createWithArray(std::vector<FiniteTimeAction*>(parts));
    }
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        std::vector<FiniteTimeAction*> v{first};
        (push(v, more), ...);
        return createWithArray(v);
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create({a, b}); }
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& parts);
    bool initWithArray(const std::vector<FiniteTimeAction*>& parts);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    static void push(std::vector<FiniteTimeAction*>& v, FiniteTimeAction* a) { v.push_back(a); }
    static void push(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}

    std::vector<FiniteTimeAction*> parts_;  // retained
    std::vector<bool> over_;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* inner, unsigned times);
    bool initWithAction(FiniteTimeAction* inner, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned times_ = 0;
    unsigned finished_ = 0;  // runs completed
    bool innerRunning_ = false;
};

// Runs an action again and again; never done. The time left over when a run
// ends carries into the next run.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* inner);
    bool initWithAction(ActionInterval* inner);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_; }

private:
    ActionInterval* inner_ = nullptr;  // retained
};

// Runs an action faster (speed > 1) or slower.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* inner, float speed);
    bool initWithAction(ActionInterval* inner, float speed);
    ~Speed() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override;
    float getSpeed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }

private:
    ActionInterval* inner_ = nullptr;  // retained
    float speed_ = 1;
};

// ---------------------------------------------------------------- [SECTION] easings

// The easing curves themselves, t in [0, 1].
namespace ease {
float backIn(float t);
float backInOut(float t);
float elasticIn(float t, float period);
}  // namespace ease

// Base of the eased forms: runs the inner action with a reshaped t.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* inner);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    virtual float ease(float t) const = 0;
    ActionInterval* inner_ = nullptr;  // retained
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* inner);

protected:
    float ease(float t) const override { return ease::backIn(t); }
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* inner);

protected:
    float ease(float t) const override { return ease::backInOut(t); }
};

class EaseElasticIn : public ActionEase {
public:
    static EaseElasticIn* create(ActionInterval* inner, float period = 0.3f);
    float getPeriod() const { return period_; }

protected:
    float ease(float t) const override { return ease::elasticIn(t, period_); }
    float period_ = 0.3f;
};

}  // namespace eng
