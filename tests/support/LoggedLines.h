#pragma once
// The log events among the trace's captured lines, for tests that check what
// the game told.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace testsupport {

// The lines of `trace` (captured trace text) that are log events.
inline std::vector<std::string> logLines(const std::string& trace) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < trace.size()) {
        size_t end = trace.find('\n', pos);
        if (end == std::string::npos) end = trace.size();
        std::string line = trace.substr(pos, end - pos);
        if (line.find("\"ev\":\"log\"") != std::string::npos) lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

// The log lines written while `f` runs.
template <class F>
std::vector<std::string> logged(F f) {
    eng::setLogToStderr(false);
    eng::Trace::instance().startCapture();
    f();
    const std::string text = eng::Trace::instance().takeCaptured();
    eng::Trace::instance().stopCapture();
    return logLines(text);
}

}  // namespace testsupport
