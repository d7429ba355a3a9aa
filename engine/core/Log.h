#pragma once
// The engine log: every line goes to standard error and to the trace as a
// "log" event. Lines are buffered and written in blocks, so logging a few
// hundred lines in a frame stays cheap. Safe to call from any thread.
#include <string_view>

namespace eng {

// printf-style; a trailing newline is dropped (the trace keeps lines without it).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(std::string_view line);
// Writes buffered log text to standard error (the director calls it every frame).
void flushLog();
// Silences the standard-error copy (tests); the trace still gets every line.
void setLogToStderr(bool on);

}  // namespace eng
