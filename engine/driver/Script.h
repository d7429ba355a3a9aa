#pragma once
// The driver's input script: one timed command a line, `#` starts a comment.
// Parsing keeps one command a line; EventFeed plays them as per-frame
// primitive events, expanding taps and drags (and monkey gestures) only as
// they come due, so memory stays flat however long a drag or a run is.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Tap and Drag are compound commands; the feed turns them into Down/Move/Up.
enum class ScriptOp { Down, Move, Up, Back, Background, Foreground, Host, Dump, Screenshot, Quit, Tap, Drag };

struct ScriptEvent {
    int64_t frame = 0;  // frame index at which it runs (before that frame's tick)
    ScriptOp op = ScriptOp::Quit;
    float x = 0, y = 0;    // design points for touches (a drag's start)
    float x2 = 0, y2 = 0;  // a tap's or drag's end point
    int64_t steps = 0;     // a drag's frames of movement
    std::string name;      // host callback name, or the screenshot file
    std::string arg;       // host callback argument (rest of the line)
    bool hasArg = false;
    size_t order = 0;      // stable order among events of the same frame
};

// The latest time a script line (or --until) may name, and the longest drag:
// a million seconds of game time (11.6 days, 60 million frames); beyond is a
// mistake, not a test.
constexpr double kMaxScriptSeconds = 1e6;

struct ScriptParseResult {
    std::vector<ScriptEvent> events;  // one command a line, sorted by frame, then file order
    std::vector<std::string> errors;  // "line N: ..." for lines that were skipped
    std::string fatal;                // "line N: ..." for a line that asks the absurd (the run must not start)
};

// Frame index of time T at `fps` frames a second: the first frame whose time
// (index / fps) is >= T; times past kMaxScriptSeconds count as that.
int64_t frameForTime(double t, double fps = 60.0);

ScriptParseResult parseScript(const std::string& text, double fps = 60.0);

class MonkeyGestures;

// Plays commands frame by frame as primitive events (Down, Move, Up, ...):
// events of one frame come in command order, a drag's moves interleaving
// with the commands that fall within it.
class EventFeed {
public:
    explicit EventFeed(std::vector<ScriptEvent> commands = {});
    ~EventFeed();
    EventFeed(EventFeed&&) noexcept;
    EventFeed& operator=(EventFeed&&) noexcept;

    // After the script: `count` monkey gestures (Monkey.h); scripted quits
    // wait until they have played. `backAllowed` is asked as each back key
    // comes due; where it says no (a screen on which the back key ends the
    // program) the gesture becomes a tap at the same point. Each gesture is
    // written to the trace as a "monkey" event (kind and points).
    void addMonkey(int64_t count, uint64_t seed, std::function<bool()> backAllowed, float w = 1024, float h = 768);

    // The next event due at or before `frame`, if any.
    std::optional<ScriptEvent> next(int64_t frame);
    bool finished() const;
    bool empty() const { return empty_; }
    // Frame of the last event handed out (-1 before the first).
    int64_t lastFrame() const { return lastFrame_; }
    int64_t monkeyGesturesPlayed() const;

private:
    struct Active {
        ScriptEvent cmd;
        int64_t k = 0;  // next step: 0 down, 1.. moves, then up
    };
    static int64_t stepFrame(const Active& a);
    void activateDue(int64_t frame);
    std::optional<ScriptEvent> step(Active& a, bool& doneWithIt);

    std::vector<ScriptEvent> commands_;
    size_t nextCommand_ = 0;
    std::vector<ScriptEvent> quits_;  // held back while the monkey plays
    std::unique_ptr<MonkeyGestures> monkey_;
    std::function<bool()> backAllowed_;
    size_t monkeyOrder_ = 0;
    std::vector<Active> active_;
    int64_t lastFrame_ = -1;
    int64_t scriptEnd_ = -1;
    bool empty_ = true;
};

}  // namespace eng
