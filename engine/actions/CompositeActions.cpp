// Index of this file:
// [SECTION] sequence        steps one after the other, time split by their durations
// [SECTION] spawn           parts side by side, as long as the longest
// [SECTION] repeat          an action n times
// [SECTION] repeat-forever  an action until stopped
// [SECTION] speed           an action at another pace

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace eng {

// A composite keeps itself alive while its parts run (a call-back inside may
// stop it and drop the last outside reference) and checks after each part
// whether it was stopped meanwhile (its target is then gone).
namespace {
// Holds one reference for as long as the scope lasts, so each early return in an update gives it
// back. It has to be declared before the first call into a part. Copying is off because a copy
// would release the same reference twice.
struct KeepAlive {
    explicit KeepAlive(Ref* r) : r_(r) { r_->retain(); }
    ~KeepAlive() { r_->release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    Ref* r_;
};
}  // namespace

// ---------------------------------------------------------------- [SECTION] sequence

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& steps) {
    // The new object only joins the autorelease pool once it is valid; until then this function
    // owns it, so a refused list is met with a plain delete.
    auto* s = new Sequence();
    if (!s->initWithArray(steps)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

// Looks for null steps before retaining any, so a refused list leaves nothing half stored. ends_
// holds running totals: steps of 1, 0 and 2 seconds give 1, 1 and 3.
bool Sequence::initWithArray(const std::vector<FiniteTimeAction*>& steps) {
    if (steps.empty()) return false;
    for (FiniteTimeAction* a : steps)
        if (!a) return false;
    float total = 0;
    for (FiniteTimeAction* a : steps) {
        a->retain();
        steps_.push_back(a);
        total += a->duration();
        ends_.push_back(total);
    }
    ActionInterval::initWithDuration(total);
    duration_ = total;  // exactly the last step's end
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : steps_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Finishes each step whose end has passed, then gives the step now running its own share of the
// time. One long frame can therefore complete several steps, in order, and no instant step between
// them is skipped.
void Sequence::update(float t) {
    if (!target_) return;
    KeepAlive keep(this);
    float now = t * duration_;
    while (current_ < steps_.size()) {
        FiniteTimeAction* s = steps_[current_];
        if (!currentStarted_) {
            currentStarted_ = true;
            s->startWithTarget(target_);
        }
        float end = ends_[current_];
        // t >= 1 closes the remaining steps even if rounding leaves now just short of the last
        // end. A step of zero length is over as soon as it is reached.
        bool over = t >= 1 || now >= end;
        if (!over) {
            float d = s->duration();
            // With ends 1, 1 and 3 and t = 0.5, now is 1.5: the first two steps are over, and the
            // third, 2 seconds long, gets (1.5 − 1) / 2 = 0.25.
            float local = d > 0 ? (now - (end - d)) / d : 1.0f;
            s->update(std::clamp(local, 0.0f, 1.0f));
            return;
        }
        s->update(1);
        if (!target_) return;  // stopped from inside the step
        // The sequence moves on before stopping the step, so a stop() arriving from inside that
        // call finds no started step and doesn't stop it twice.
        ++current_;
        currentStarted_ = false;
        s->stop();
    }
}

// Steps already over were stopped in update(), and later ones never started, so at most one step
// needs stopping here.
void Sequence::stop() {
    if (current_ < steps_.size() && currentStarted_) {
        currentStarted_ = false;
        steps_[current_]->stop();
    }
    ActionInterval::stop();
}

// ---------------------------------------------------------------- [SECTION] spawn

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& parts) {
    auto* s = new Spawn();
    if (!s->initWithArray(parts)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Spawn::initWithArray(const std::vector<FiniteTimeAction*>& parts) {
    if (parts.empty()) return false;
    for (FiniteTimeAction* a : parts)
        if (!a) return false;
    float longest = 0;
    for (FiniteTimeAction* a : parts) {
        a->retain();
        parts_.push_back(a);
        longest = std::max(longest, a->duration());
    }
    over_.assign(parts_.size(), false);
    ActionInterval::initWithDuration(longest);
    return true;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : parts_) a->release();
}

// Starts all parts before any of them is updated, so they all begin from the target as it is now,
// unlike the steps of a sequence.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < parts_.size(); ++i) {
        over_[i] = false;
        parts_[i]->startWithTarget(target);
    }
}

void Spawn::update(float t) {
    if (!target_) return;
    KeepAlive keep(this);
    float now = t * duration_;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (over_[i]) continue;
        FiniteTimeAction* p = parts_[i];
        float d = p->duration();
        // Turns the spawn's time into the part's own. With parts of 1 and 4 seconds and t = 0.5,
        // now is 2: the first gets min(1, 2) = 1 and is stopped, the second gets 0.5. A part of
        // zero length gets 1 on the first update.
        float local = t >= 1 ? 1.0f : (d > 0 ? std::min(1.0f, now / d) : 1.0f);
        p->update(local);
        if (!target_) return;
        if (local >= 1) {
            over_[i] = true;
            p->stop();
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (!over_[i]) {
            // Marked before the call, so a nested stop() passes over this part.
            over_[i] = true;
            parts_[i]->stop();
        }
    }
    ActionInterval::stop();
}

// ---------------------------------------------------------------- [SECTION] repeat

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned times) {
    auto* r = new Repeat();
    if (!r->initWithAction(inner, times)) {
        delete r;
        return nullptr;
    }
    r->autorelease();
    return r;
}

// Zero times is accepted: the duration is then 0, and the inner action is neither started nor
// updated.
bool Repeat::initWithAction(FiniteTimeAction* inner, unsigned times) {
    if (!inner) return false;
    inner->retain();
    inner_ = inner;
    times_ = times;
    ActionInterval::initWithDuration(inner->duration() * static_cast<float>(times));
    return true;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_ = 0;
    innerRunning_ = false;
    // The first run starts here; update() starts the later ones when their time comes.
    if (times_ > 0) {
        inner_->startWithTarget(target);
        innerRunning_ = true;
    }
}

void Repeat::update(float t) {
    if (!target_ || times_ == 0) return;
    KeepAlive keep(this);
    // How many runs' worth of time has passed.
    double pos = t >= 1 ? static_cast<double>(times_) : static_cast<double>(t) * times_;
    // Completes every run whose time has passed, giving each its final update(1) even when a frame
    // spans several. With times_ = 3 and t = 0.5, pos is 1.5: run one ends here, and run two
    // starts below and gets 0.5.
    while (finished_ < times_ && pos >= finished_ + 1.0) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        innerRunning_ = false;
        ++finished_;
    }
    // Skipped after the last run, so the inner action isn't started once too often.
    if (finished_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        inner_->update(static_cast<float>(pos - finished_));
    }
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

// ---------------------------------------------------------------- [SECTION] repeat-forever

RepeatForever* RepeatForever::create(ActionInterval* inner) {
    auto* r = new RepeatForever();
    if (!r->initWithAction(inner)) {
        delete r;
        return nullptr;
    }
    r->autorelease();
    return r;
}

bool RepeatForever::initWithAction(ActionInterval* inner) {
    if (!inner) return false;
    inner->retain();
    inner_ = inner;
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    KeepAlive keep(this);
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    float d = inner_->duration();
    // Taken before the restart, while the inner action still holds the time of the run that ended.
    // With d = 0.5 and 0.6 elapsed, 0.1 carries over.
    float over = inner_->elapsed() - d;
    inner_->stop();
    inner_->startWithTarget(target_);
    if (d <= 0) return;  // a zero-length run: the next one comes next frame
    // Drops whole runs that a very long frame would have covered: 1.3 left over with d = 0.5
    // becomes 0.3. The loop keeps its phase and restarts at most once a step.
    if (over > d) over = std::fmod(over, d);
    // The new run's first step adds no time; the time left over goes in after it.
    inner_->step(0);
    if (!target_) return;
    if (over > 0) inner_->step(over);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// ---------------------------------------------------------------- [SECTION] speed

Speed* Speed::create(ActionInterval* inner, float speed) {
    auto* s = new Speed();
    if (!s->initWithAction(inner, speed)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Speed::initWithAction(ActionInterval* inner, float speed) {
    if (!inner) return false;
    inner->retain();
    inner_ = inner;
    speed_ = speed;
    return true;
}

Speed::~Speed() {
    if (inner_) inner_->release();
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::step(float dt) {
    // Scales only the time passed on, so a new speed counts from the next step and doesn't shift
    // what has already played. At speed 2, a frame of 0.1 advances the inner action by 0.2.
    if (target_) inner_->step(dt * speed_);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

// Speed keeps no clock of its own, so the inner action decides when it ends.
bool Speed::isDone() const { return inner_->isDone(); }

}  // namespace eng
