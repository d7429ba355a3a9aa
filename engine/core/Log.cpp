#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Trace.h"

namespace eng {

namespace {
struct LogState {
    std::mutex mu;
    std::string pending;
    bool toStderr = true;
    LogState() { std::atexit([] { flushLog(); }); }
};
// Never destroyed: the exit-time flush and late loggers (other statics'
// destructors, worker threads) may still use it while the process ends.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}
constexpr size_t kFlushAt = 64 * 1024;
}  // namespace

void logLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // The event is only built when a trace is open: a scene may log hundreds of lines a frame.
    if (Trace& t = Trace::instance(); t.enabled()) t.emit("log", JsonObject().str("text", line));
    LogState& s = state();
    std::lock_guard lock(s.mu);
    if (!s.toStderr) return;
    s.pending.append(line);
    s.pending.push_back('\n');
    if (s.pending.size() >= kFlushAt) {
        std::fwrite(s.pending.data(), 1, s.pending.size(), stderr);
        s.pending.clear();
    }
}

void log(const char* fmt, ...) {
    char small[512];
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0) {
        va_end(ap2);
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        va_end(ap2);
        logLine(std::string_view(small, static_cast<size_t>(n)));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, ap2);
    va_end(ap2);
    logLine(std::string_view(big.data(), static_cast<size_t>(n)));
}

void flushLog() {
    LogState& s = state();
    std::lock_guard lock(s.mu);
    if (!s.pending.empty()) {
        std::fwrite(s.pending.data(), 1, s.pending.size(), stderr);
        s.pending.clear();
    }
    std::fflush(stderr);
}

void setLogToStderr(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mu);
    s.toStderr = on;
}

}  // namespace eng
