#include "engine/platform/OutputLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {

namespace {
// Peaks between samples: the stream upsampled 8x by a Hann-windowed sinc of
// kTaps taps, between the frames kLate and kLate - 1 back from the newest.
constexpr int kPhases = 8;
constexpr int kTaps = 24;
constexpr int kLate = kTaps / 2;
// The gain is the average of a sliding minimum: kAverage frames of average, a
// minimum over kAverage + kLate frames (peaks are found kLate frames late),
// and the stream delayed by as much, so the average that reaches a sample
// holds only gains at or under the ones it and its neighbours' peaks need.
constexpr int kAverage = 64;
constexpr int kWindow = kAverage + kLate;
constexpr int kDelay = kAverage + kLate;
constexpr int kRing = 128;  // > kWindow, kDelay and kTaps; a power of two
constexpr float kReleaseSeconds = 0.06f;

int wrap(int i) { return i & (kRing - 1); }

struct Interpolator {
    // taps[p - 1][k]: the weight of frame (centre - kLate + 1 + k) for the point p / kPhases after the centre.
    float taps[kPhases - 1][kTaps];
    Interpolator() {
        const double pi = 3.14159265358979323846;
        for (int p = 1; p < kPhases; ++p) {
            for (int k = 0; k < kTaps; ++k) {
                const double d = static_cast<double>(p) / kPhases - (k - (kLate - 1));
                const double window = 0.5 + 0.5 * std::cos(pi * d / (kLate + 1));
                taps[p - 1][k] = static_cast<float>(std::sin(pi * d) / (pi * d) * window);
            }
        }
    }
};
const Interpolator& interpolator() {
    static const Interpolator i;
    return i;
}
}  // namespace

OutputLimiter::OutputLimiter(int channels, int sampleRate, float ceiling, float makeUp)
    : channels_(std::max(1, channels)), ceiling_(ceiling), makeUp_(makeUp), lookAhead_(kDelay),
      releasePerFrame_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate))))),
      input_(static_cast<size_t>(kRing * channels_), 0.0f), needed_(kRing, 1.0f), released_(kRing, 1.0f),
      averageSum_(kAverage) {}

float OutputLimiter::takeLowestGain() {
    const float g = lowest_;
    lowest_ = 1.0f;
    return g;
}

// The gain frame `newest` needs: its own samples, and the peaks between the
// frames kLate and kLate - 1 before it, under the ceiling.
float OutputLimiter::requiredGain(int newest) const {
    const Interpolator& in = interpolator();
    float peak = 0.0f;
    for (int c = 0; c < channels_; ++c) {
        auto at = [&](int back) { return input_[static_cast<size_t>(wrap(newest - back) * channels_ + c)]; };
        peak = std::max(peak, std::fabs(at(0)));
        for (int p = 0; p < kPhases - 1; ++p) {
            float v = 0.0f;
            // Tap k weighs the frame kTaps - 1 - k back from the newest.
            for (int k = 0; k < kTaps; ++k) v += in.taps[p][k] * at(kTaps - 1 - k);
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak > ceiling_ ? ceiling_ / peak : 1.0f;
}

void OutputLimiter::process(int16_t* samples, int frames) {
    for (int f = 0; f < frames; ++f) {
        int16_t* frame = samples + static_cast<std::ptrdiff_t>(f) * channels_;
        pos_ = wrap(pos_ + 1);
        for (int c = 0; c < channels_; ++c)
            input_[static_cast<size_t>(pos_ * channels_ + c)] = static_cast<float>(frame[c]) / 32768.0f * makeUp_;
        needed_[static_cast<size_t>(pos_)] = requiredGain(pos_);

        float lowest = 1.0f;
        for (int back = 0; back <= kWindow; ++back) lowest = std::min(lowest, needed_[static_cast<size_t>(wrap(pos_ - back))]);
        // The gain falls at once (the average spreads the fall over the look-ahead)
        // and recovers over about kReleaseSeconds.
        const float released = std::min(lowest, lastReleased_ + (1.0f - lastReleased_) * releasePerFrame_);
        lastReleased_ = released;
        averageSum_ += released - released_[static_cast<size_t>(wrap(pos_ - kAverage))];
        released_[static_cast<size_t>(pos_)] = released;
        // Rounding in the running sum must never lift the gain over what the window allows.
        const float gain = std::min(static_cast<float>(averageSum_ / kAverage), 1.0f);
        lowest_ = std::min(lowest_, gain);

        const int out = wrap(pos_ - kDelay);
        for (int c = 0; c < channels_; ++c) {
            const float y = input_[static_cast<size_t>(out * channels_ + c)] * gain * 32768.0f;
            frame[c] = static_cast<int16_t>(std::lround(std::clamp(y, -32768.0f, 32767.0f)));
        }
    }
}

}  // namespace eng
