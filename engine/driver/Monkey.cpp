#include "engine/driver/Monkey.h"

#include <algorithm>

namespace eng {

MonkeyGestures::MonkeyGestures(int64_t count, int64_t startFrame, uint64_t seed, float w, float h)
    // The start frame is mixed in so that one seed after different scripts plays
    // different gestures: an early back key does not undo every starting point alike.
    : count_(count),
      frame_(startFrame),
      state_(seed ^ 0x6d6f6e6b6579ULL ^ (static_cast<uint64_t>(startFrame) * 0x9e3779b97f4a7c15ULL)),
      w_(w),
      h_(h),
      lastX_(w / 2),
      lastY_(h / 2) {}

// SplitMix64: tiny, seedable, independent of the game's generator.
uint64_t MonkeyGestures::rng() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Shares of the gestures, in hundredths (their sum is 100).
namespace {
constexpr uint32_t kTapAnywhere = 41;
constexpr uint32_t kTapAgain = 10;    // where the last gesture ended: arrows, cells, a switch twice
constexpr uint32_t kTapNear = 8;      // close to it: the next button of a row, a neighbouring shelf item
constexpr uint32_t kDragOn = 5;       // from where the last one ended: carry what it touched
constexpr uint32_t kDragAnywhere = 29;
constexpr uint32_t kHold = 6;
constexpr uint32_t kBack = 1;  // about a hundred gestures (a minute of play) in a scene before one
static_assert(kTapAnywhere + kTapAgain + kTapNear + kDragOn + kDragAnywhere + kHold + kBack == 100);
// How far a near tap lands from the last point, at most, along each axis.
constexpr float kNearReach = 120;
}  // namespace

ScriptEvent MonkeyGestures::next() {
    ScriptEvent e;
    e.frame = frame_;
    uint32_t kind = below(100);
    e.x = unit() * w_;
    e.y = unit() * h_;
    constexpr uint32_t kAgainFrom = kTapAnywhere, kNearFrom = kAgainFrom + kTapAgain,
                       kDragOnFrom = kNearFrom + kTapNear, kDragFrom = kDragOnFrom + kDragOn,
                       kHoldFrom = kDragFrom + kDragAnywhere, kBackFrom = kHoldFrom + kHold;
    if ((kind >= kAgainFrom && kind < kNearFrom) || (kind >= kDragOnFrom && kind < kDragFrom)) {
        e.x = lastX_;
        e.y = lastY_;
    } else if (kind >= kNearFrom && kind < kDragOnFrom) {
        e.x = std::clamp(lastX_ + (unit() - 0.5f) * 2 * kNearReach, 0.0f, w_);
        e.y = std::clamp(lastY_ + (unit() - 0.5f) * 2 * kNearReach, 0.0f, h_);
    }
    if (kind < kDragOnFrom) {  // tap: down, up a frame later
        e.op = ScriptOp::Tap;
        e.x2 = e.x;
        e.y2 = e.y;
        frame_ += 2;
    } else if (kind < kHoldFrom) {  // drag of 5 to 40 frames, one in four up to 120
        e.op = ScriptOp::Drag;
        e.x2 = unit() * w_;
        e.y2 = unit() * h_;
        e.steps = 5 + (below(4) == 0 ? below(116) : below(36));
        frame_ += e.steps + 1;
    } else if (kind < kBackFrom) {  // hold still for a third of a second to a second and a half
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
