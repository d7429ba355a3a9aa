#pragma once
// The driver's input script: one timed command a line, `#` starts a comment.
// Compound commands (tap, drag) are expanded into per-frame primitive events.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class ScriptOp { Down, Move, Up, Back, Background, Foreground, Host, Dump, Screenshot, Quit };

struct ScriptEvent {
    int64_t frame = 0;  // frame index at which it runs (before that frame's tick)
    ScriptOp op = ScriptOp::Quit;
    float x = 0, y = 0;  // design points for touches
    std::string name;    // host callback name, or the screenshot file
    std::string arg;     // host callback argument (rest of the line)
    bool hasArg = false;
    size_t order = 0;    // stable order among events of the same frame
};

struct ScriptParseResult {
    std::vector<ScriptEvent> events;  // sorted by frame, then file order
    std::vector<std::string> errors;  // "line N: ..." for lines that were skipped
};

// Frame index of time T at `fps` frames a second: the first frame whose time
// (index / fps) is >= T.
int64_t frameForTime(double t, double fps = 60.0);

ScriptParseResult parseScript(const std::string& text, double fps = 60.0);

}  // namespace eng
