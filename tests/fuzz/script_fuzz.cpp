// libFuzzer target: the driver's script reader must survive any text (a bug
// report's script, a truncated file), and the events it reads must play out
// through the event feed in time order without running away.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/driver/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogToStderr(false);
        return true;
    }();
    (void)quiet;
    eng::ScriptParseResult r = eng::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& e : r.events)
        if (e.frame < 0) std::abort();
    // Plays the feed as the driver does, frame by frame, with a few monkey
    // gestures after it; a bounded number of events a frame.
    eng::EventFeed feed(std::move(r.events));
    feed.addMonkey(3, size, [] { return true; });
    int64_t frame = 0;
    int64_t last = -1;
    for (int steps = 0; !feed.finished() && steps < 20000; ++steps) {
        std::optional<eng::ScriptEvent> e = feed.next(frame);
        if (!e) {
            // Nothing more this frame: jump to the next frame (long scripts are
            // skipped ahead in large steps; the reader caps their times).
            frame += 1 + frame / 8;
            continue;
        }
        if (e->frame > frame || e->frame < last) std::abort();
        last = e->frame;
    }
    return 0;
}
