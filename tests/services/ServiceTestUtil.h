#pragma once
// Small helpers shared by the service tests.
#include "TempDir.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace svctest {

// Collects trace lines for the lifetime of the object.
class TraceCapture {
public:
    TraceCapture() {
        eng::setLogToStderr(false);
        eng::Trace::instance().startCapture();
    }
    ~TraceCapture() {
        eng::Trace::instance().stopCapture();
        eng::setLogToStderr(true);
    }
    // Lines captured since the last call.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        std::istringstream in(eng::Trace::instance().takeCaptured());
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

// Lines that contain every one of `parts`.
inline std::vector<std::string> matching(const std::vector<std::string>& lines,
                                         std::initializer_list<std::string> parts) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        bool all = true;
        for (const std::string& p : parts) all = all && l.find(p) != std::string::npos;
        if (all) out.push_back(l);
    }
    return out;
}

using testsupport::TempDir;

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace svctest
