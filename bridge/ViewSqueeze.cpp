/*
 * Hands a vertical scale from the host's thread to the game's through two atomics.
 * receiveScaleMyView() parses and publishes it, and a scene takes it and turns it into an anchor
 * and scale with effectOf(). Only the latest value is kept: one that arrives before the last was
 * taken replaces it.
 */
#include "bridge/ViewSqueeze.h"

#include <climits>
#include <cstdint>

#include "engine/core/Log.h"

std::atomic<float> ScalePixels{100.0f};
std::atomic<bool> IsScaleWithAnimation{false};

namespace squeeze {

int parseScaleArgument(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a magnitude in 64 bits and capped, so any number of
    // digits stays well defined.
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Capping after each digit keeps the next step near ten times 2^31, far inside 64 bits.
        if (magnitude > limit) magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void receiveScaleMyView(std::string_view text) {
    int n = parseScaleArgument(text);
    // n + 1 in float: n may be INT_MAX, where n + 1 would overflow an int.
    ScalePixels.store(static_cast<float>(static_cast<int64_t>(n) + 1), std::memory_order_release);
    IsScaleWithAnimation.store(true, std::memory_order_release);
    eng::log("%d View Scale", n);
}

// Text "49" arrives here as 50 and gives anchorY 1, scaleY 0.5. Text "-51" arrives as -50 and
// gives anchorY 0 and the same 0.5, negated so the scene is not flipped.
Effect effectOf(float scalePixels) {
    Effect e;
    if (scalePixels < 0) {
        e.anchorY = 0.0f;
        e.scaleY = -scalePixels / 100.0f;
    } else {
        e.anchorY = 1.0f;
        e.scaleY = scalePixels / 100.0f;
    }
    return e;
}

bool takeNewSqueeze(float& out) {
    // Tests and clears in one step, so a flag raised between a separate read and write cannot be
    // lost. When it was down, `out` is left untouched.
    if (!IsScaleWithAnimation.exchange(false, std::memory_order_acq_rel)) return false;
    out = ScalePixels.load(std::memory_order_acquire);
    return true;
}

// Needs no pending flag: before any callback it returns the initial 100, full height.
float takeCurrentSqueeze() {
    IsScaleWithAnimation.store(false, std::memory_order_release);
    return ScalePixels.load(std::memory_order_acquire);
}

}  // namespace squeeze
