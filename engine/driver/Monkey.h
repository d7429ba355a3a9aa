#pragma once
// Random input for robustness runs: taps, drags and back keys over the whole
// design area, spread over frames, reproducible from a seed (and the frame it
// starts at, so a seed after different scripts plays differently). It knows nothing
// of the game's layout; to reach controls that need more than one random tap
// it also taps again where the last gesture ended or close beside it (the next
// button of a row), carries what that touched further (a drag from there),
// holds a finger still, makes long drags and now and then waits long enough
// for an animation or a touch lock to end (its own
// generator, so the game's random sequence is not disturbed). Gestures are
// made one at a time as they come due, so a run of any length holds one.
#include <cstdint>

#include "engine/driver/Script.h"

namespace eng {

class MonkeyGestures {
public:
    // `count` gestures, the first at `startFrame`, inside a w × h design area.
    MonkeyGestures(int64_t count, int64_t startFrame, uint64_t seed, float w = 1024, float h = 768);

    bool done() const { return made_ >= count_; }
    int64_t made() const { return made_; }
    // Frame of the next gesture (meaningful while !done()).
    int64_t nextFrame() const { return frame_; }
    // The next gesture as one compound command (Tap, Drag or Back, with its
    // frame set); the following one starts after it and a short pause.
    ScriptEvent next();

private:
    uint64_t rng();
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(rng() % n); }
    float unit() { return static_cast<float>(rng() >> 40) / static_cast<float>(1ULL << 24); }

    int64_t count_;
    int64_t made_ = 0;
    int64_t frame_;
    uint64_t state_;
    float w_, h_;
    float lastX_, lastY_;  // where the last gesture ended (the centre before the first)
};

}  // namespace eng
