#pragma once
// Timers on targets. A timer fires at most once per frame and restarts
// counting after firing. Scheduling a key that is already scheduled on the
// same target only updates its interval. Paused targets (nodes not on stage)
// keep their timers waiting.
//
// A timer counts the dt of every tick it takes part in, starting with the
// first tick after it was scheduled, so a timer of delay d scheduled before
// frame k (counting frames from 0, at 60 a second) fires in frame k + 60·d − 1:
// the frame at whose end d seconds have passed. Timers scheduled during a
// tick start with the next one.
#include <climits>
#include <cstddef>
#include <functional>
#include <string>

namespace eng {

class Ref;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = UINT_MAX;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0 = every frame. `repeat` extra firings after the first
    // (kRepeatForever = no end); `delay` before the first firing.
    void schedule(Ref* target, const std::string& key, Callback cb, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    // Fires once, `delay` seconds from now.
    void scheduleOnce(Ref* target, const std::string& key, Callback cb, float delay, bool paused = false);
    void unschedule(Ref* target, const std::string& key);
    void unscheduleAll(Ref* target);
    bool isScheduled(Ref* target, const std::string& key) const;
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);

    // Drops every timer of every target (director reset).
    void unscheduleEverything();
    // Number of live timers (all targets).
    size_t timerCount() const;

    // One tick: every timer of every target that is not paused. A null
    // target is allowed for the engine's own timers that belong to no node.
    // Timers scheduled during a tick start counting on the next one.
    void update(float dt);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace eng
