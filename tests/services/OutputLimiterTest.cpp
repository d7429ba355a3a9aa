// The output limiter: whatever the mixer hands it (full-scale stacks, square
// waves, clicks), no sample and no peak between samples (measured here by 8x
// band-limited interpolation, as a true-peak meter does) goes over -1 dBFS;
// quiet sound passes at the make-up gain, only delayed; stereo keeps its balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/platform/OutputLimiter.h"

namespace {

constexpr int kRate = 44100;
constexpr float kCeiling = 0.841f;  // -1.5 dBFS, as the game uses
constexpr float kMakeUp = 2.82f;  // the 9 dB of headroom given back
const double kMinusOneDb = std::pow(10.0, -1.0 / 20.0);

// Runs `in` (interleaved) through a limiter in blocks of 1024 frames, as the mixer does.
std::vector<int16_t> limited(std::vector<int16_t> in, int channels, float makeUp = kMakeUp) {
    eng::OutputLimiter limiter(channels, kRate, kCeiling, makeUp);
    const int frames = static_cast<int>(in.size()) / channels;
    for (int f = 0; f < frames; f += 1024)
        limiter.process(in.data() + static_cast<size_t>(f) * channels, std::min(1024, frames - f));
    return in;
}

// The highest peak of one channel, samples and 8x windowed-sinc interpolation between them.
double truePeak(const std::vector<int16_t>& x, int channels, int channel) {
    std::vector<double> s;
    for (size_t i = channel; i < x.size(); i += channels) s.push_back(x[i] / 32768.0);
    double peak = 0;
    constexpr int kTaps = 16;
    for (size_t n = kTaps; n + kTaps < s.size(); ++n) {
        peak = std::max(peak, std::fabs(s[n]));
        for (int k = 1; k < 8; ++k) {
            const double t = k / 8.0;
            double v = 0;
            for (int j = -kTaps + 1; j <= kTaps; ++j) {
                const double d = t - j;
                const double window = 0.5 + 0.5 * std::cos(M_PI * d / (kTaps + 1));
                v += s[n + j] * std::sin(M_PI * d) / (M_PI * d) * window;
            }
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak;
}

std::vector<int16_t> tone(double seconds, double hz, double amplitude, int channels = 1) {
    std::vector<int16_t> out;
    for (int i = 0; i < static_cast<int>(seconds * kRate); ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / kRate))));
    return out;
}

TEST(OutputLimiterTest, NothingLoudGetsOverMinusOneDbTruePeak) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    struct Case {
        const char* what;
        std::vector<int16_t> in;
    };
    std::vector<Case> cases;
    // A stack of effects that already reached full scale in the mixer's sum.
    std::vector<int16_t> stack;
    for (int i = 0; i < kRate; ++i) {
        double v = 0;
        for (double hz : {220.0, 331.0, 1250.0, 5100.0, 9000.0}) v += 0.4 * std::sin(2 * M_PI * hz * i / kRate);
        stack.push_back(static_cast<int16_t>(std::clamp(v, -1.0, 1.0) * 32767));
    }
    cases.push_back({"a clipped stack of tones", stack});
    std::vector<int16_t> noise;
    for (int i = 0; i < kRate; ++i) noise.push_back(static_cast<int16_t>(uniform(random) * 32767));
    cases.push_back({"full-scale noise", noise});
    // Alternate full-scale samples at a quarter of the rate: the worst peaks between samples.
    std::vector<int16_t> square;
    for (int i = 0; i < kRate; ++i) square.push_back((i / 2) % 2 ? 32767 : -32768);
    cases.push_back({"a square wave at a quarter of the rate", square});
    std::vector<int16_t> clicks(kRate, 0);
    for (int i = 1000; i < kRate; i += 3001) clicks[i] = 32767;
    cases.push_back({"single-sample clicks after silence", clicks});
    cases.push_back({"a loud tone starting at once", tone(0.5, 3000, 1.0)});
    for (const Case& c : cases) {
        const std::vector<int16_t> out = limited(c.in, 1);
        EXPECT_LE(truePeak(out, 1, 0), kMinusOneDb) << c.what;
        const auto top = *std::max_element(out.begin(), out.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
        EXPECT_LE(std::abs(top), static_cast<int>(kCeiling * 32768) + 1) << c.what;
    }
}

TEST(OutputLimiterTest, QuietSoundPassesAtTheMakeUpGainOnlyDelayed) {
    const std::vector<int16_t> in = tone(0.2, 440, 0.2);  // 0.56 after the make-up: under the ceiling
    eng::OutputLimiter limiter(1, kRate, kCeiling, kMakeUp);
    std::vector<int16_t> out = in;
    limiter.process(out.data(), static_cast<int>(out.size()));
    const int delay = limiter.lookAhead();
    for (size_t i = delay; i < in.size(); ++i)
        ASSERT_NEAR(out[i], in[i - delay] * kMakeUp, 1.0) << i;
    EXPECT_FLOAT_EQ(limiter.takeLowestGain(), 1.0f);
}

TEST(OutputLimiterTest, TheGainComesBackAfterALoudMoment) {
    std::vector<int16_t> in = tone(0.1, 440, 1.0);
    const std::vector<int16_t> quiet = tone(1.0, 440, 0.2);
    in.insert(in.end(), quiet.begin(), quiet.end());
    const std::vector<int16_t> out = limited(in, 1);
    // Half a second after the loud part, the quiet tone is back at full make-up.
    std::vector<int16_t> tail(out.end() - kRate / 4, out.end());
    const int top = std::abs(*std::max_element(tail.begin(), tail.end()));
    EXPECT_NEAR(top, 0.2 * 32767 * kMakeUp, 0.01 * 32767);
}

TEST(OutputLimiterTest, StereoChannelsShareOneGain) {
    // Left loud, right quiet: the right channel is turned down with the left, so the balance holds.
    std::vector<int16_t> in;
    for (int i = 0; i < kRate / 2; ++i) {
        const double s = std::sin(2 * M_PI * 440 * i / kRate);
        in.push_back(static_cast<int16_t>(32000 * s));
        in.push_back(static_cast<int16_t>(8000 * s));
    }
    const std::vector<int16_t> out = limited(in, 2);
    EXPECT_LE(truePeak(out, 2, 0), kMinusOneDb);
    for (size_t i = in.size() / 2; i < in.size(); i += 2) {
        if (std::abs(out[i]) < 2000) continue;
        ASSERT_NEAR(static_cast<double>(out[i + 1]) / out[i], 0.25, 0.01) << i;
    }
}

}  // namespace
