#include "bridge/ViewSqueeze.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

std::atomic<float> ScalePixels{100.0f};
std::atomic<bool> IsScaleWithAnimation{false};

namespace squeeze {

int parseScaleArgument(std::string_view text) {
    int n = 0;
    parseScaleNumber(text, n);
    return n;
}

bool parseScaleNumber(std::string_view text, int& out) {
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
    const size_t firstDigit = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) magnitude = limit;
    }
    out = static_cast<int>(negative ? -magnitude : magnitude);
    return i > firstDigit;
}

void receiveScaleMyView(std::string_view text) {
    int n = 0;
    if (!parseScaleNumber(text, n)) {
        // A host that sends no number has nothing to say about the squeeze:
        // the scene keeps the size it has. The text, shortened, says what came.
        std::string shown(text.substr(0, 32));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
        eng::log("ScaleMyView: ignored \"%s\", not a number", shown.c_str());
        return;
    }
    // n + 1 in float: n may be INT_MAX, where n + 1 would overflow an int.
    ScalePixels.store(static_cast<float>(static_cast<int64_t>(n) + 1), std::memory_order_release);
    IsScaleWithAnimation.store(true, std::memory_order_release);
    eng::log("%d View Scale", n);
}

Effect effectOf(float scalePixels) {
    Effect e;
    e.anchorY = scalePixels < 0 ? 0.0f : 1.0f;
    // Not a number (a value set by hand) counts as the full height.
    const float percent = std::isnan(scalePixels) ? 100.0f : std::fabs(scalePixels);
    e.scaleY = std::clamp(percent, kSmallestSqueezePercent, 100.0f) / 100.0f;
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
