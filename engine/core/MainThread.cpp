/*
 * Queues closures from any thread under a mutex and runs them in posting order.
 */
#include "engine/core/MainThread.h"

namespace eng {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue q;
    return q;
}

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard lock(mu_);
    pending_.push_back(std::move(fn));
}

void MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mu_);
        // Closures run unlocked, so one may post again without deadlock; its work waits for the
        // next call.
        batch.swap(pending_);
    }
    for (auto& fn : batch) fn();
}

bool MainThreadQueue::empty() {
    std::lock_guard lock(mu_);
    return pending_.empty();
}

}  // namespace eng
