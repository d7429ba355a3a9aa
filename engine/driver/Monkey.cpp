#include "engine/driver/Monkey.h"

#include <algorithm>

namespace eng {

namespace {
// SplitMix64: tiny, seedable, independent of the game's generator.
struct SplitMix {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ULL << 24); }
};
}  // namespace

std::vector<ScriptEvent> makeMonkeyEvents(int count, int64_t startFrame, uint64_t seed, float w, float h) {
    std::vector<ScriptEvent> out;
    SplitMix rng{seed ^ 0x6d6f6e6b6579ULL};
    int64_t f = startFrame;
    size_t order = 0;
    auto add = [&](int64_t frame, ScriptOp op, float x, float y) {
        ScriptEvent e;
        e.frame = frame;
        e.op = op;
        e.x = x;
        e.y = y;
        e.order = order++;
        out.push_back(e);
    };
    for (int i = 0; i < count; ++i) {
        uint32_t kind = rng.below(100);
        float x = rng.unit() * w, y = rng.unit() * h;
        if (kind < 60) {  // tap
            add(f, ScriptOp::Down, x, y);
            add(f + 1, ScriptOp::Up, x, y);
            f += 2;
        } else if (kind < 98) {  // drag of 5 to 40 frames
            float x2 = rng.unit() * w, y2 = rng.unit() * h;
            int64_t steps = 5 + rng.below(36);
            add(f, ScriptOp::Down, x, y);
            for (int64_t k = 1; k <= steps; ++k) {
                float a = static_cast<float>(k) / static_cast<float>(steps);
                add(f + k, ScriptOp::Move, x + (x2 - x) * a, y + (y2 - y) * a);
            }
            add(f + steps, ScriptOp::Up, x2, y2);
            f += steps + 1;
        } else {  // back key (rare: on the first screen it ends the program)
            add(f, ScriptOp::Back, 0, 0);
            f += 1;
        }
        f += 1 + rng.below(20);  // pause between gestures
    }
    return out;
}

}  // namespace eng
