#pragma once
// Base classes of all actions. An action is run on a node by the action
// manager: startWithTarget() once, then step(dt) every frame until isDone().
#include <string>

#include "engine/core/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    // Called when the action is removed before or after finishing.
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const { return true; }
    virtual void step(float dt) {}
    // t in [0, 1]: how far through the action is.
    virtual void update(float t) {}

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

// Timing rule: the first step after starting adds no time (elapsed stays 0);
// later steps add dt; update() gets min(1, elapsed / duration); the action is
// done when elapsed >= duration. A zero-length action finishes on its first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    void step(float dt) override;
    float elapsed() const { return static_cast<float>(elapsed_); }

protected:
    // Summed in double: sixty float steps of 1/60 s add up to less than 1 s
    // in float, which would finish a one-second action a frame late.
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// Instant actions do their work in update(1) on their first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override { FiniteTimeAction::startWithTarget(target); done_ = false; }
    void step(float dt) override { update(1); done_ = true; }

protected:
    bool done_ = false;
};

}  // namespace eng
