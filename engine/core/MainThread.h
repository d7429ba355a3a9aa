#pragma once
// Work handed to the game's thread: services on other threads (HTTP worker,
// host callbacks) post closures here; the director runs them inside the frame
// loop, before the scheduler tick.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
public:
    static MainThreadQueue& instance();
    void post(std::function<void()> fn);
    // Runs everything posted so far (called on the game's thread).
    void runPending();
    bool empty();

private:
    std::mutex mu_;
    std::vector<std::function<void()>> pending_;
};

inline void runOnMainThread(std::function<void()> fn) { MainThreadQueue::instance().post(std::move(fn)); }

}  // namespace eng
