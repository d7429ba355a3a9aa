#include "engine/scene/Scheduler.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

namespace {

struct Timer {
    std::string key;
    Scheduler::Callback cb;
    float interval = 0;
    float delay = 0;
    unsigned repeat = Scheduler::kRepeatForever;  // firings left after the next one
    double elapsed = 0;
    bool waitingDelay = false;
    bool dead = false;
    bool fresh = false;  // scheduled during the running tick: waits for the next one
};

struct TargetTimers {
    Ref* target = nullptr;
    std::vector<Timer*> timers;
    size_t live = 0;  // timers not marked dead
    bool paused = false;
    bool dirty = false;  // has dead timers to sweep
};

}  // namespace

// Targets keep the order in which they first scheduled something, so a frame
// fires timers in a stable, repeatable order. Timers live on the heap: a
// callback may schedule or unschedule anything (even destroy its own target)
// while it runs, so entries are only marked dead during a tick and swept
// afterwards, and nothing is freed while it may still be executing.
struct Scheduler::Impl {
    std::vector<TargetTimers*> order;
    std::unordered_map<Ref*, TargetTimers*> byTarget;
    int ticking = 0;
    bool dirty = false;
    std::vector<Timer*> fresh;  // timers scheduled during the running tick

    TargetTimers* find(Ref* t) const {
        auto it = byTarget.find(t);
        return it == byTarget.end() ? nullptr : it->second;
    }

    Timer* findTimer(TargetTimers* e, const std::string& key) const {
        for (Timer* tm : e->timers)
            if (!tm->dead && tm->key == key) return tm;
        return nullptr;
    }

    void kill(TargetTimers* e, Timer* tm) {
        if (tm->dead) return;
        tm->dead = true;
        --e->live;
        // Swept at the end of the next tick: the callback may be the one
        // running right now, and sweeping here would make removing many
        // timers quadratic.
        e->dirty = true;
        dirty = true;
    }

    void sweepTarget(TargetTimers* e) {
        size_t w = 0;
        for (Timer* tm : e->timers) {
            if (tm->dead) delete tm;
            else e->timers[w++] = tm;
        }
        e->timers.resize(w);
        e->dirty = false;
    }

    void sweep() {
        size_t w = 0;
        for (TargetTimers* e : order) {
            if (e->dirty) sweepTarget(e);
            if (e->live == 0) {
                byTarget.erase(e->target);
                for (Timer* tm : e->timers) delete tm;
                delete e;
            } else {
                order[w++] = e;
            }
        }
        order.resize(w);
        dirty = false;
    }

    void clear() {
        for (TargetTimers* e : order) {
            for (Timer* tm : e->timers) delete tm;
            delete e;
        }
        order.clear();
        byTarget.clear();
    }
};

Scheduler::Scheduler() : impl_(new Impl) {}
Scheduler::~Scheduler() {
    impl_->clear();
    delete impl_;
}

void Scheduler::schedule(Ref* target, const std::string& key, Callback cb, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!cb) return;
    if (interval < 0) interval = 0;
    if (delay < 0) delay = 0;
    TargetTimers* e = impl_->find(target);
    if (!e) {
        e = new TargetTimers;
        e->target = target;
        e->paused = paused;
        impl_->byTarget.emplace(target, e);
        impl_->order.push_back(e);
    } else if (e->live == 0) {
        // An entry left over from this tick (all its timers died): start afresh.
        e->paused = paused;
    }
    if (Timer* tm = impl_->findTimer(e, key)) {
        // Already scheduled: only the interval changes.
        tm->interval = interval;
        return;
    }
    auto* tm = new Timer;
    tm->key = key;
    tm->cb = std::move(cb);
    tm->interval = interval;
    tm->delay = delay;
    tm->repeat = repeat;
    tm->waitingDelay = delay > 0;
    if (impl_->ticking) {
        tm->fresh = true;
        impl_->fresh.push_back(tm);
    }
    e->timers.push_back(tm);
    ++e->live;
}

void Scheduler::scheduleOnce(Ref* target, const std::string& key, Callback cb, float delay, bool paused) {
    // One firing after `delay` (interval 0, no repeats).
    schedule(target, key, std::move(cb), 0, 0, delay, paused);
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    TargetTimers* e = impl_->find(target);
    if (!e) return;
    if (Timer* tm = impl_->findTimer(e, key)) impl_->kill(e, tm);
}

void Scheduler::unscheduleAll(Ref* target) {
    TargetTimers* e = impl_->find(target);
    if (!e) return;
    for (Timer* tm : e->timers) impl_->kill(e, tm);
}

bool Scheduler::isScheduled(Ref* target, const std::string& key) const {
    TargetTimers* e = impl_->find(target);
    return e && impl_->findTimer(e, key) != nullptr;
}

void Scheduler::pauseTarget(Ref* target) {
    if (TargetTimers* e = impl_->find(target)) e->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (TargetTimers* e = impl_->find(target)) e->paused = false;
}

void Scheduler::unscheduleEverything() {
    if (impl_->ticking) {
        for (TargetTimers* e : impl_->order)
            for (Timer* tm : e->timers) impl_->kill(e, tm);
    } else {
        impl_->clear();
    }
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const TargetTimers* e : impl_->order) n += e->live;
    return n;
}

void Scheduler::update(float dt) {
    Impl& im = *impl_;
    ++im.ticking;
    // Targets and timers added during this tick start counting next frame.
    const size_t targets = im.order.size();
    for (size_t i = 0; i < targets; ++i) {
        TargetTimers* e = im.order[i];
        if (e->paused || e->live == 0) continue;
        const size_t count = e->timers.size();
        for (size_t j = 0; j < count; ++j) {
            Timer* tm = e->timers[j];
            if (tm->dead || tm->fresh) continue;
            tm->elapsed += dt;
            float due = tm->waitingDelay ? tm->delay : tm->interval;
            if (tm->elapsed < due) continue;
            float passed = static_cast<float>(tm->elapsed);
            // A timer fires at most once a frame and starts counting afresh.
            tm->elapsed = 0;
            tm->waitingDelay = false;
            bool last = tm->repeat == 0;
            if (!last && tm->repeat != kRepeatForever) --tm->repeat;
            if (last) {
                // Mark it finished before calling, so the callback may schedule
                // the same key again as a new timer.
                tm->dead = true;
                --e->live;
                e->dirty = true;
                im.dirty = true;
            }
            tm->cb(passed);
            if (e->paused) break;  // the callback took the target off stage
        }
    }
    --im.ticking;
    if (!im.ticking) {
        for (Timer* tm : im.fresh) tm->fresh = false;  // none is freed before the sweep below
        im.fresh.clear();
        if (im.dirty) im.sweep();
    }
}

}  // namespace eng
