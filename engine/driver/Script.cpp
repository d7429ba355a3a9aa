#include "engine/driver/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace eng {

int64_t frameForTime(double t, double fps) {
    if (!(t > 0)) return 0;
    // Small tolerance so "0.5" lands on frame 30 despite binary rounding.
    return static_cast<int64_t>(std::ceil(t * fps - 1e-6));
}

namespace {
bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}
}  // namespace

ScriptParseResult parseScript(const std::string& text, double fps) {
    ScriptParseResult res;
    std::istringstream in(text);
    std::string line;
    size_t lineNo = 0, order = 0;
    auto add = [&](int64_t frame, ScriptOp op, float x = 0, float y = 0) -> ScriptEvent& {
        ScriptEvent e;
        e.frame = frame;
        e.op = op;
        e.x = x;
        e.y = y;
        e.order = order++;
        res.events.push_back(e);
        return res.events.back();
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string tok; ls >> tok;) w.push_back(tok);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) { res.errors.push_back("line " + std::to_string(lineNo) + ": " + why); };
        double t;
        if (w.size() < 2 || !toNumber(w[0], t) || t < 0) {
            fail("expected a time and a command");
            continue;
        }
        const std::string& cmd = w[1];
        int64_t f = frameForTime(t, fps);
        std::vector<double> nums;
        bool numsOk = true;
        for (size_t i = 2; i < w.size(); ++i) {
            double v;
            if (toNumber(w[i], v)) nums.push_back(v);
            else numsOk = false;
        }
        auto needNums = [&](size_t n) {
            if (!numsOk || nums.size() != n) {
                fail(cmd + " takes " + std::to_string(n) + " numbers");
                return false;
            }
            return true;
        };
        if (cmd == "down" || cmd == "move" || cmd == "up") {
            if (!needNums(2)) continue;
            add(f, cmd == "down" ? ScriptOp::Down : cmd == "move" ? ScriptOp::Move : ScriptOp::Up,
                static_cast<float>(nums[0]), static_cast<float>(nums[1]));
        } else if (cmd == "tap") {
            if (!needNums(2)) continue;
            add(f, ScriptOp::Down, static_cast<float>(nums[0]), static_cast<float>(nums[1]));
            add(f + 1, ScriptOp::Up, static_cast<float>(nums[0]), static_cast<float>(nums[1]));
        } else if (cmd == "drag") {
            if (!needNums(5)) continue;
            double x1 = nums[0], y1 = nums[1], x2 = nums[2], y2 = nums[3], d = std::max(0.0, nums[4]);
            int64_t steps = std::max<int64_t>(1, std::llround(d * fps));
            add(f, ScriptOp::Down, static_cast<float>(x1), static_cast<float>(y1));
            for (int64_t i = 1; i <= steps; ++i) {
                double k = static_cast<double>(i) / static_cast<double>(steps);
                add(f + i, ScriptOp::Move, static_cast<float>(x1 + (x2 - x1) * k), static_cast<float>(y1 + (y2 - y1) * k));
            }
            add(f + steps, ScriptOp::Up, static_cast<float>(x2), static_cast<float>(y2));
        } else if (cmd == "back" || cmd == "background" || cmd == "foreground" || cmd == "dump" || cmd == "quit") {
            if (w.size() != 2) {
                fail(cmd + " takes no arguments");
                continue;
            }
            add(f, cmd == "back" ? ScriptOp::Back
                   : cmd == "background" ? ScriptOp::Background
                   : cmd == "foreground" ? ScriptOp::Foreground
                   : cmd == "dump" ? ScriptOp::Dump
                                   : ScriptOp::Quit);
        } else if (cmd == "screenshot") {
            // The file name is the rest of the line (it may contain spaces).
            auto pos = line.find("screenshot");
            std::string file = line.substr(pos + 10);
            file.erase(0, file.find_first_not_of(" \t"));
            file.erase(file.find_last_not_of(" \t\r") + 1);
            if (file.empty()) {
                fail("screenshot needs a file");
                continue;
            }
            add(f, ScriptOp::Screenshot).name = file;
        } else if (cmd == "host") {
            if (w.size() < 3) {
                fail("host needs a callback name");
                continue;
            }
            ScriptEvent& e = add(f, ScriptOp::Host);
            e.name = w[2];
            // The argument is the rest of the line after the name, as typed.
            auto pos = line.find(w[2], line.find("host") + 4) + w[2].size();
            std::string rest = line.substr(pos);
            rest.erase(0, rest.find_first_not_of(" \t"));
            rest.erase(rest.find_last_not_of(" \t\r") + 1);
            e.hasArg = !rest.empty();
            e.arg = rest;
        } else {
            fail("unknown command " + cmd);
        }
    }
    std::stable_sort(res.events.begin(), res.events.end(), [](const ScriptEvent& a, const ScriptEvent& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    return res;
}

}  // namespace eng
