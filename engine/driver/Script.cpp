// Index of this file:
// [SECTION] numbers  script numbers, times and frames
// [SECTION] parsing  script text to timed events, each bad line told
// [SECTION] feed     the events due each frame: the script's, then the monkey's

#include "engine/driver/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/Trace.h"
#include "engine/driver/Monkey.h"

namespace eng {

// ---------------------------------------------------------------- [SECTION] numbers
namespace {
// A touch point far outside any screen is a typing mistake.
constexpr double kMaxCoordinate = 1e6;

// The whole token has to be a finite number: "12abc" leaves text at `end`, and strtod itself would
// take "inf" and "nan", which isfinite turns away. `out` may be written even when the answer is
// false, so it counts only on true.
bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// With %g the limit of a million reads "1e+06" in the messages, and 2.5 stays "2.5".
std::string seconds(double t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", t);
    return buf;
}
}  // namespace

// The negated test sends a NaN to frame 0 along with zero and negative times. At 60 fps, 0.51 s
// gives 30.6 and so frame 31, the first one that does not come before it.
int64_t frameForTime(double t, double fps) {
    if (!(t > 0)) return 0;
    t = std::min(t, kMaxScriptSeconds);
    // Small tolerance so "0.5" lands on frame 30 despite binary rounding.
    return static_cast<int64_t>(std::ceil(t * fps - 1e-6));
}

// ---------------------------------------------------------------- [SECTION] parsing
ScriptParseResult parseScript(const std::string& text, double fps) {
    ScriptParseResult res;
    std::istringstream in(text);
    std::string line;
    size_t lineNo = 0, order = 0;
    // The returned reference points into res.events, so it holds only until the next add(), whose
    // push_back may move the vector.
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
        // The cut is made wherever the '#' stands, so a screenshot's file name or a host argument
        // cannot contain one.
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string tok; ls >> tok;) w.push_back(tok);
        if (w.empty()) continue;
        auto where = [&] { return "line " + std::to_string(lineNo) + ": "; };
        auto fail = [&](const std::string& why) { res.errors.push_back(where() + why); };
        // Only the first absurd line is kept, while `errors` gathers one entry for each line
        // passed to fail(). Parsing goes on after either.
        auto absurd = [&](const std::string& why) {
            if (res.fatal.empty()) res.fatal = where() + why;
        };
        double t;
        // The order of these tests matters: `t` holds nothing until toNumber() has filled it.
        if (w.size() < 2 || !toNumber(w[0], t) || t < 0) {
            fail("expected a time and a command");
            continue;
        }
        if (t > kMaxScriptSeconds) {
            absurd("time " + w[0] + " is past the longest run (" + seconds(kMaxScriptSeconds) + " s)");
            continue;
        }
        const std::string& cmd = w[1];
        int64_t f = frameForTime(t, fps);
        std::vector<double> nums;
        bool numsOk = true;
        // Arguments are tried as numbers whatever the command, though host and screenshot take
        // text. A word that is no number just clears numsOk, which needNums() alone looks at.
        for (size_t i = 2; i < w.size(); ++i) {
            double v;
            if (toNumber(w[i], v)) nums.push_back(v);
            else numsOk = false;
        }
        // `n` is the exact count of arguments, `points` the number of leading x, y pairs held to
        // kMaxCoordinate. A drag passes 5 and 2, so its four coordinates are checked here and its
        // duration, nums[4], is not; points * 2 must not exceed n.
        auto needNums = [&](size_t n, size_t points) {
            if (!numsOk || nums.size() != n) {
                fail(cmd + " takes " + std::to_string(n) + " numbers");
                return false;
            }
            for (size_t i = 0; i < points * 2; ++i)
                if (std::fabs(nums[i]) > kMaxCoordinate) {
                    fail(cmd + ": point out of range");
                    return false;
                }
            return true;
        };
        if (cmd == "down" || cmd == "move" || cmd == "up") {
            if (!needNums(2, 1)) continue;
            add(f, cmd == "down" ? ScriptOp::Down : cmd == "move" ? ScriptOp::Move : ScriptOp::Up,
                static_cast<float>(nums[0]), static_cast<float>(nums[1]));
        } else if (cmd == "tap") {
            if (!needNums(2, 1)) continue;
            ScriptEvent& e = add(f, ScriptOp::Tap, static_cast<float>(nums[0]), static_cast<float>(nums[1]));
            e.x2 = e.x;
            e.y2 = e.y;
        } else if (cmd == "drag") {
            if (!needNums(5, 2)) continue;
            double d = std::max(0.0, nums[4]);
            // Checked before the duration becomes a step count, so that the rounding below never
            // meets a huge value.
            if (t + d > kMaxScriptSeconds) {
                absurd("a drag of " + w[6] + " s ends past the longest run (" + seconds(kMaxScriptSeconds) + " s)");
                continue;
            }
            ScriptEvent& e = add(f, ScriptOp::Drag, static_cast<float>(nums[0]), static_cast<float>(nums[1]));
            e.x2 = static_cast<float>(nums[2]);
            e.y2 = static_cast<float>(nums[3]);
            // Half a second at 60 fps makes 30 steps. A duration of 0 still makes 1, because
            // step() divides by this count.
            e.steps = std::max<int64_t>(1, std::llround(d * fps));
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
            // The 10 is the length of "screenshot". Only a number stands before the command, so
            // the first match is the command itself.
            std::string file = line.substr(pos + 10);
            file.erase(0, file.find_first_not_of(" \t"));
            // On an empty string find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // erase is harmless. The '\r' is there for scripts with CRLF line ends.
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
            // The search for the name starts past the command word, so a callback that is itself
            // called "host" is found in its own place. Blanks inside the argument stay as they
            // are; those around it go.
            std::string rest = line.substr(pos);
            rest.erase(0, rest.find_first_not_of(" \t"));
            rest.erase(rest.find_last_not_of(" \t\r") + 1);
            e.hasArg = !rest.empty();
            e.arg = rest;
        } else {
            fail("unknown command " + cmd);
        }
    }
    // Lines may stand in any order of time. activateDue() walks the result with a single index and
    // stops at the first command not yet due, so it depends on this sort.
    std::stable_sort(res.events.begin(), res.events.end(), [](const ScriptEvent& a, const ScriptEvent& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    return res;
}

// ---------------------------------------------------------------- [SECTION] feed
namespace {
// Has to agree with stepFrame(): a tap at frame 10 ends at 11 with its up, and a drag of 3 steps
// from 10 ends at 13.
int64_t endFrame(const ScriptEvent& c) {
    switch (c.op) {
        case ScriptOp::Tap: return c.frame + 1;
        case ScriptOp::Drag: return c.frame + c.steps;
        default: return c.frame;
    }
}

std::string pointsJson(std::initializer_list<std::pair<float, float>> pts) {
    std::string out = "[";
    for (auto [x, y] : pts) {
        if (out.size() > 1) out += ',';
        out += '[';
        appendJsonNumber(out, x);
        out += ',';
        appendJsonNumber(out, y);
        out += ']';
    }
    return out + "]";
}

// Called when a gesture is activated, before step() splits it, so the trace shows whole taps and
// drags. Anything that is neither is written as a back key, without points.
void traceGesture(const ScriptEvent& g) {
    JsonObject o;
    switch (g.op) {
        case ScriptOp::Tap: o.str("kind", "tap").raw("points", pointsJson({{g.x, g.y}})); break;
        case ScriptOp::Drag:
            o.str("kind", "drag").raw("points", pointsJson({{g.x, g.y}, {g.x2, g.y2}})).num("frames", static_cast<double>(g.steps));
            break;
        default: o.str("kind", "back").raw("points", "[]"); break;
    }
    traceEvent("monkey", o);
}
}  // namespace

EventFeed::EventFeed(std::vector<ScriptEvent> commands) : commands_(std::move(commands)) {
    empty_ = commands_.empty();
    for (const ScriptEvent& c : commands_) scriptEnd_ = std::max(scriptEnd_, endFrame(c));
}
EventFeed::~EventFeed() = default;
EventFeed::EventFeed(EventFeed&&) noexcept = default;
EventFeed& EventFeed::operator=(EventFeed&&) noexcept = default;

// Belongs before the first next(): the partition works on the whole of commands_ and takes no
// account of nextCommand_.
void EventFeed::addMonkey(int64_t count, uint64_t seed, std::function<bool()> backAllowed, float w, float h) {
    if (count <= 0) return;
    // Keep a scripted quit after the monkey has played.
    auto quitIt = std::stable_partition(commands_.begin(), commands_.end(),
                                        [](const ScriptEvent& e) { return e.op != ScriptOp::Quit; });
    quits_.assign(quitIt, commands_.end());
    commands_.erase(quitIt, commands_.end());
    monkeyOrder_ = commands_.size() + quits_.size();
    // Gestures are numbered above each scripted command, quits included, so a tie on one frame
    // would go to the script.
    for (const ScriptEvent& c : commands_) monkeyOrder_ = std::max(monkeyOrder_, c.order + 1);
    for (const ScriptEvent& c : quits_) monkeyOrder_ = std::max(monkeyOrder_, c.order + 1);
    int64_t start = 0;
    // The monkey may begin one frame after the last scripted step: a drag from frame 10 with 30
    // steps ends at 40, which makes the start 41. Quits have left the list by now and do not delay
    // it.
    for (const ScriptEvent& c : commands_) start = std::max(start, endFrame(c) + 1);
    monkey_ = std::make_unique<MonkeyGestures>(count, start, seed, w, h);
    backAllowed_ = std::move(backAllowed);
    empty_ = false;
}

int64_t EventFeed::monkeyGesturesPlayed() const { return monkey_ ? monkey_->made() : 0; }

// Held quits count as well: after the last gesture they wait for a later activateDue() to put them
// back, and the feed is not finished before they are handed out.
bool EventFeed::finished() const {
    return active_.empty() && nextCommand_ >= commands_.size() && (!monkey_ || monkey_->done()) && quits_.empty();
}

// For a drag from frame 10 with 3 steps, k from 0 to 4 gives frames 10, 11, 12, 13 and 13.
int64_t EventFeed::stepFrame(const Active& a) {
    const ScriptEvent& c = a.cmd;
    if (c.op == ScriptOp::Drag) return c.frame + std::min(a.k, c.steps);  // the up shares the last move's frame
    return c.frame + a.k;
}

void EventFeed::activateDue(int64_t frame) {
    while (nextCommand_ < commands_.size() && commands_[nextCommand_].frame <= frame)
        active_.push_back(Active{std::move(commands_[nextCommand_++]), 0});
    // The emptied list is also the sign, tested below, that the script has nothing left to start
    // and the monkey may play.
    if (nextCommand_ >= commands_.size() && !commands_.empty()) {
        commands_.clear();
        commands_.shrink_to_fit();
        nextCommand_ = 0;
    }
    // The monkey starts once the script's own gestures are done, one gesture at a time.
    if (monkey_ && !monkey_->done() && active_.empty() && commands_.empty() && monkey_->nextFrame() <= frame) {
        ScriptEvent g = monkey_->next();
        if (g.op == ScriptOp::Back && backAllowed_ && !backAllowed_()) {
            g.op = ScriptOp::Tap;  // no back key where it would end the program
            g.x2 = g.x;
            g.y2 = g.y;
        }
        g.order = monkeyOrder_++;
        traceGesture(g);
        active_.push_back(Active{g, 0});
    }
    if (monkey_ && monkey_->done() && active_.empty() && commands_.empty() && !quits_.empty()) {
        // If the last event came at frame 120, a quit scripted for 60 moves to 121, while one
        // scripted for 500 keeps its frame. quits_ is emptied before the recursive call, which
        // therefore goes only one level deep.
        int64_t after = lastFrame_ + 1;
        for (ScriptEvent& q : quits_) {
            q.frame = std::max(q.frame, after);
            commands_.push_back(std::move(q));
        }
        quits_.clear();
        nextCommand_ = 0;
        activateDue(frame);
    }
}

// The event starts as a copy of the command, so the name, argument and order travel with it; only
// the frame, the op and the position are then adjusted. Commands other than taps and drags are
// done after this one step.
std::optional<ScriptEvent> EventFeed::step(Active& a, bool& doneWithIt) {
    ScriptEvent e = a.cmd;
    e.frame = stepFrame(a);
    doneWithIt = true;
    switch (a.cmd.op) {
        case ScriptOp::Tap:
            e.op = a.k == 0 ? ScriptOp::Down : ScriptOp::Up;
            doneWithIt = a.k == 1;
            break;
        case ScriptOp::Drag:
            if (a.k == 0) {
                e.op = ScriptOp::Down;
            } else if (a.k <= a.cmd.steps) {
                // Each move is reckoned from the start point, so rounding errors do not add up:
                // from x 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100.
                double k = static_cast<double>(a.k) / static_cast<double>(a.cmd.steps);
                e.op = ScriptOp::Move;
                e.x = static_cast<float>(a.cmd.x + (a.cmd.x2 - a.cmd.x) * k);
                e.y = static_cast<float>(a.cmd.y + (a.cmd.y2 - a.cmd.y) * k);
            } else {
                e.op = ScriptOp::Up;
                e.x = a.cmd.x2;
                e.y = a.cmd.y2;
            }
            doneWithIt = a.k > a.cmd.steps;
            break;
        default: break;
    }
    ++a.k;
    return e;
}

// Hands out one event a call, so the caller repeats it with the same frame until nothing comes
// back. After skipped frames the late events still come in order, each with its own earlier frame.
std::optional<ScriptEvent> EventFeed::next(int64_t frame) {
    activateDue(frame);
    // The due step with the lowest (frame, command order): few are ever active.
    Active* best = nullptr;
    for (Active& a : active_) {
        int64_t f = stepFrame(a);
        if (f > frame) continue;
        if (!best || f < stepFrame(*best) || (f == stepFrame(*best) && a.cmd.order < best->cmd.order)) best = &a;
    }
    if (!best) return std::nullopt;
    bool doneWithIt = false;
    std::optional<ScriptEvent> e = step(*best, doneWithIt);
    // `best` points into active_, so it must not be used after this erase.
    if (doneWithIt) active_.erase(active_.begin() + (best - active_.data()));
    lastFrame_ = std::max(lastFrame_, e->frame);
    return e;
}

}  // namespace eng
