/*
 * Formats a broken rule's message, logs it with its place in the code, and then returns false or,
 * in the fatal build, aborts.
 */
#include "engine/core/Assert.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace eng {

bool brokenRule(std::atomic<bool>& told, const char* file, int line, const char* fmt, ...) {
    if (!kBrokenRulesAreFatal && told.exchange(true)) return false;
    char message[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    log("Broken rule: %s (%s:%d)", message, file, line);
    if (kBrokenRulesAreFatal) {
        // abort() runs no exit handlers, so the buffered log has to be written out first.
        flushLog();
        std::fprintf(stderr, "Broken rule: %s (%s:%d)\n", message, file, line);
        std::fflush(stderr);
        std::abort();
    }
    return false;
}

}  // namespace eng
