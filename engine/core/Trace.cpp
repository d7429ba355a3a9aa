/*
 * Turns events into JSON lines and sends each to the open sink, the capture buffer or both. One
 * mutex guards the sink, its ownership, the captured text and the flush time, so lines from
 * different threads never interleave.
 */
#include "engine/core/Trace.h"

namespace eng {

Trace& Trace::instance() {
    static Trace trace;
    return trace;
}

bool Trace::open(const std::string& path) {
    // Must come before the lock: close() takes mu_ itself, and the mutex is not recursive.
    close();
    std::lock_guard lock(mu_);
    if (path == "-") {
        sink_ = stdout;
        ownsSink_ = false;
    } else {
        sink_ = std::fopen(path.c_str(), "w");
        ownsSink_ = sink_.load() != nullptr;
    }
    return sink_.load() != nullptr;
}

void Trace::close() {
    std::lock_guard lock(mu_);
    if (FILE* f = sink_.load()) {
        std::fflush(f);
        // Standard output is only flushed, since the rest of the process still uses it.
        if (ownsSink_) std::fclose(f);
    }
    sink_ = nullptr;
    ownsSink_ = false;
}

void Trace::emit(std::string_view ev, const JsonObject& fields) {
    std::string line = "{\"t\":";
    appendJsonNumber(line, time());
    line += ",\"ev\":";
    appendJsonString(line, ev);
    if (!fields.empty()) {
        std::string rest = fields.text();  // "{...}"
        line += ',';
        // Copies from index 1, dropping the opening brace: {"a":1} is added as "a":1} and its
        // brace ends the whole line.
        line.append(rest, 1, std::string::npos);
    } else {
        line += '}';
    }
    line += '\n';
    std::lock_guard lock(mu_);
    // The sink is loaded again under the lock, as another thread may have closed it since the
    // caller checked enabled().
    if (FILE* f = sink_.load()) std::fwrite(line.data(), 1, line.size(), f);
    if (capture_) captured_ += line;
    flushIfDueLocked();
}

void Trace::startCapture() {
    std::lock_guard lock(mu_);
    capture_ = true;
    captured_.clear();
}

std::string Trace::takeCaptured() {
    std::lock_guard lock(mu_);
    std::string out;
    out.swap(captured_);
    return out;
}

void Trace::stopCapture() {
    std::lock_guard lock(mu_);
    capture_ = false;
    captured_.clear();
}

void Trace::flush() {
    std::lock_guard lock(mu_);
    if (FILE* f = sink_.load()) std::fflush(f);
    lastFlush_ = std::chrono::steady_clock::now();
}

void Trace::flushIfDue() {
    std::lock_guard lock(mu_);
    flushIfDueLocked();
}

// The caller must hold mu_.
void Trace::flushIfDueLocked() {
    FILE* f = sink_.load();
    if (!f) return;
    auto now = std::chrono::steady_clock::now();
    if (now - lastFlush_ < std::chrono::seconds(1)) return;
    std::fflush(f);
    lastFlush_ = now;
}

}  // namespace eng
