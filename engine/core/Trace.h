#pragma once
// The event trace: one JSON object a line, each with the game time `t` and
// the event kind `ev`. Disabled (and nearly free) unless a sink is opened.
// Safe to call from any thread. Written lines reach the file at least once a
// second (a run that is killed leaves a trace up to its last second or so).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace eng {

class Trace {
public:
    static Trace& instance();

    // "-" means standard output. Returns false if the file cannot be opened.
    bool open(const std::string& path);
    void close();
    // True when the trace is written to standard output (`--trace -`): other
    // output must then go elsewhere, or it would break the JSON lines.
    bool onStandardOutput() const { return sink_.load(std::memory_order_acquire) == stdout; }
    bool enabled() const { return sink_.load(std::memory_order_acquire) != nullptr || capture_.load(std::memory_order_acquire); }

    // Game time stamped on every event (set by the director each frame).
    void setTime(double t) { time_.store(t, std::memory_order_relaxed); }
    double time() const { return time_.load(std::memory_order_relaxed); }

    // Writes {"t":..., "ev":ev, ...fields}. `fields` is built by the caller.
    void emit(std::string_view ev, const JsonObject& fields = JsonObject());

    // Tests: collect lines in memory instead of (or as well as) a file.
    void startCapture();
    std::string takeCaptured();
    void stopCapture();

    void flush();
    // Flushes when the last flush is a second old or more.
    void flushIfDue();

private:
    void flushIfDueLocked();

    std::mutex mu_;
    // Written under mu_, read without it by enabled().
    std::atomic<FILE*> sink_{nullptr};
    bool ownsSink_ = false;
    std::atomic<bool> capture_{false};
    std::string captured_;
    // Written by the game's thread each frame, read by events from any thread.
    std::atomic<double> time_{0};
    std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();
};

// Convenience: Trace::instance().emit(...) only if the trace is on.
inline void traceEvent(std::string_view ev, const JsonObject& fields = JsonObject()) {
    Trace& t = Trace::instance();
    if (t.enabled()) t.emit(ev, fields);
}

}  // namespace eng
