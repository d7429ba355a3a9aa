#pragma once
// Random input for robustness runs: taps, drags and back keys, spread over
// frames, reproducible from a seed (its own generator, so the game's random
// sequence is not disturbed).
#include <cstdint>
#include <vector>

#include "engine/driver/Script.h"

namespace eng {

// `count` random gestures starting at `startFrame`, inside a w × h design area.
std::vector<ScriptEvent> makeMonkeyEvents(int count, int64_t startFrame, uint64_t seed, float w = 1024, float h = 768);

}  // namespace eng
