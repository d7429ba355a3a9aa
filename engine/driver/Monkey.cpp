#include "engine/driver/Monkey.h"

namespace eng {

MonkeyGestures::MonkeyGestures(int64_t count, int64_t startFrame, uint64_t seed, float w, float h)
    : count_(count), frame_(startFrame), state_(seed ^ 0x6d6f6e6b6579ULL), w_(w), h_(h) {}

// SplitMix64: tiny, seedable, independent of the game's generator.
uint64_t MonkeyGestures::rng() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

ScriptEvent MonkeyGestures::next() {
    ScriptEvent e;
    e.frame = frame_;
    uint32_t kind = below(100);
    e.x = unit() * w_;
    e.y = unit() * h_;
    if (kind >= 45 && kind < 63) {  // from where the last gesture ended
        e.x = lastX_;
        e.y = lastY_;
    }
    if (kind < 55) {  // tap: down, up a frame later (45..54: the same point again)
        e.op = ScriptOp::Tap;
        e.x2 = e.x;
        e.y2 = e.y;
        frame_ += 2;
    } else if (kind < 93) {  // drag of 5 to 40 frames, one in four up to 120 (55..62: from the last point)
        e.op = ScriptOp::Drag;
        e.x2 = unit() * w_;
        e.y2 = unit() * h_;
        e.steps = 5 + (below(4) == 0 ? below(116) : below(36));
        frame_ += e.steps + 1;
    } else if (kind < 98) {  // hold still for a third of a second to a second and a half
        e.op = ScriptOp::Drag;
        e.x2 = e.x;
        e.y2 = e.y;
        e.steps = 20 + below(71);
        frame_ += e.steps + 1;
    } else {  // back key
        e.op = ScriptOp::Back;
        frame_ += 1;
    }
    if (e.op != ScriptOp::Back) {
        lastX_ = e.x2;
        lastY_ = e.y2;
    }
    // Pause between gestures; one in ten waits one to two and a half seconds.
    frame_ += below(10) == 0 ? 60 + below(91) : 1 + below(20);
    ++made_;
    return e;
}

}  // namespace eng
