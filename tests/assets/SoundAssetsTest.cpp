// Every sound decodes the way the game plays it (SDL_mixer at 44.1 kHz), the
// spa's timed lines end inside their steps, looping sounds have no seam, the
// voices are equally loud and the music and effects sit below them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <fstream>
#include <numeric>
#include <regex>
#include <set>

#include "AssetTestUtil.h"

namespace fs = std::filesystem;
using namespace assettest;

namespace {

constexpr int kRate = 44100;  // the rate the game opens the mixer at

struct Decoded {
    bool ok = false;
    std::vector<float> samples;  // mono
    double seconds() const { return double(samples.size()) / kRate; }
};

class SoundAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static const Decoded& decode(const std::string& name) {
        static std::map<std::string, Decoded> cache;
        auto it = cache.find(name);
        if (it != cache.end()) return it->second;
        Decoded d;
        if (Mix_Chunk* c = Mix_LoadWAV(resource(name).c_str())) {
            int freq = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&freq, &format, &channels);
            const Sint16* pcm = reinterpret_cast<const Sint16*>(c->abuf);
            size_t frames = c->alen / (sizeof(Sint16) * channels);
            d.samples.resize(frames);
            for (size_t i = 0; i < frames; ++i) d.samples[i] = pcm[i * channels] / 32768.0f;
            d.ok = freq == kRate && frames > 0;
            Mix_FreeChunk(c);
        }
        return cache.emplace(name, std::move(d)).first->second;
    }
};

// Loudness as heard: RMS over the 20 ms frames that are not near-silent, in dBFS.
double activeRmsDb(const std::vector<float>& x) {
    const size_t n = kRate / 50;
    double sum = 0;
    size_t count = 0;
    for (size_t f = 0; f + n <= x.size(); f += n) {
        double e = 0;
        for (size_t i = f; i < f + n; ++i) e += double(x[i]) * x[i];
        e /= n;
        if (10 * std::log10(std::max(e, 1e-18)) > -45) {
            sum += e * n;
            count += n;
        }
    }
    return count ? 10 * std::log10(sum / count) : -120.0;
}

// Plain RMS of x[from, to) in dBFS, with a floor at -60 dB (silence is silence).
double rmsDb(const std::vector<float>& x, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += double(x[i]) * x[i];
    e /= std::max<size_t>(1, to - from);
    return std::max(-60.0, 10 * std::log10(std::max(e, 1e-18)));
}

float peakOf(const std::vector<float>& x, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < std::min(to, x.size()); ++i) p = std::max(p, std::fabs(x[i]));
    return p;
}

// The sounds that are not voices: effects (looping or not) and the music.
const std::set<std::string> kLoopingEffects = {
    "shower.mp3", "blower.mp3", "hair trimmer.mp3", "hair design machine sound.mp3",
    "hair straightener.mp3", "hair restoration.mp3", "comb.mp3", "scissor cut.mp3",
    "spray.mp3", "shampoo rub.mp3", "towel.mp3"};
const std::set<std::string> kOneShotEffects = {
    "Other button.mp3", "tap button.mp3", "sparkle.mp3", "particle 2.mp3", "Time clock.mp3",
    "eye mask put.mp3", "eye mask pick out.mp3", "eyebrow hair pick.mp3", "pimple remove.mp3",
    "purple mask.mp3", "pink mask.mp3", "blue mask.mp3", "razer.mp3"};
const std::set<std::string> kMusic = {"MAIN SCREEN.mp3", "LEVEL SCREEN.mp3"};

std::vector<std::string> voiceLines() {
    std::vector<std::string> out;
    for (const auto& n : withSuffix(neededFiles(), ".mp3"))
        if (!kLoopingEffects.count(n) && !kOneShotEffects.count(n) && !kMusic.count(n)) out.push_back(n);
    return out;
}

TEST_F(SoundAssets, EverySoundDecodes) {
    auto names = withSuffix(neededFiles(), ".mp3");
    ASSERT_GT(names.size(), 90u);
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        const Decoded& d = decode(n);
        ASSERT_TRUE(d.ok) << Mix_GetError();
        EXPECT_GT(d.seconds(), 0.05);
        EXPECT_GT(peakOf(d.samples, 0, d.samples.size()), 0.05f) << "silent";
    }
    // Every sound of the list is sorted into voices, effects or music.
    EXPECT_EQ(voiceLines().size() + kLoopingEffects.size() + kOneShotEffects.size() + kMusic.size(), names.size());
}

// Sounds the spa plays inside a timed sound step, with the step's length: the
// step cuts off whatever is still playing when it ends.
struct TimedSound {
    const char* file;
    double step;
};
const TimedSound kTimed[] = {
    {"SHOWER TIME .mp3", 1.3},
    {"THE MASK IS VERY NICE .mp3", 1.9},
    {"YOU LOOK WONDERFUL .mp3", 1.6},
    {"LOVE THE FREGRENCE OF THE MASK .mp3", 2.1},
    {"GREAT FREGRENCE .mp3", 1.4},
    {"REMOVE THE UNWANTED HAIR CAREFULLY .mp3", 2.4},
    {"SO REFRESHING .mp3", 1.62},
    {"IT'S VERY REFRESHING .mp3", 1.66},
    {"TIME TO REMOVE THE PIMPLE .mp3", 1.85},
    {"THIS SPA SESSION WAS VERY REFRESHING .mp3", 2.6},
    {"Time clock.mp3", 0.75},
    {"eye mask put.mp3", 0.25},
    {"eye mask pick out.mp3", 0.2},
};

TEST_F(SoundAssets, TimedLinesEndInsideTheirSteps) {
    for (const auto& t : kTimed) {
        SCOPED_TRACE(t.file);
        const Decoded& d = decode(t.file);
        ASSERT_TRUE(d.ok);
        // The step's first frame passes no time: one frame less to play in.
        EXPECT_LT(d.seconds(), t.step - 1.0 / 60) << "a " << d.seconds() << " s sound in a " << t.step << " s step";
        // A voice line that fits only because it is nearly empty would be no better.
        EXPECT_GT(d.seconds(), t.step * 0.35);
    }
}

// The same rule for every timed sound step the game's code spells out, with
// the length the code gives it (so a changed step is checked as it is).
TEST_F(SoundAssets, TimedStepsInTheCodeFitTheirSounds) {
    const fs::path root = fs::path(DZ_TEST_DATA_DIR).parent_path().parent_path().parent_path();
    const std::regex step("SoundAction::create\\(\\s*\"([^\"]+)\"\\s*,\\s*([0-9]*\\.?[0-9]+)f?\\s*\\)");
    for (const char* dir : {"common", "salon", "spa", "makeup", "dressup", "menus", "app"}) {
        if (!fs::is_directory(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), step), end; it != end; ++it) {
                const std::string file = (*it)[1].str();
                const double seconds = std::stod((*it)[2].str());
                SCOPED_TRACE(entry.path().filename().string() + ": " + file);
                const Decoded& d = decode(file);
                ASSERT_TRUE(d.ok) << "not a sound of the resources";
                EXPECT_LT(d.seconds(), seconds - 1.0 / 60) << "a " << d.seconds() << " s sound in a " << seconds << " s step";
            }
        }
    }
}

TEST_F(SoundAssets, OneShotSoundsStartAndEndInSilence) {
    std::vector<std::string> names = voiceLines();
    names.insert(names.end(), kOneShotEffects.begin(), kOneShotEffects.end());
    // A sound that starts or stops at full swing clicks: the first and last
    // half millisecond must still (or again) be close to silence.
    const size_t edge = kRate / 2000;
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        const Decoded& d = decode(n);
        ASSERT_TRUE(d.ok);
        EXPECT_LT(peakOf(d.samples, 0, edge), 0.1f) << "starts with a click";
        EXPECT_LT(peakOf(d.samples, d.samples.size() - edge, d.samples.size()), 0.02f) << "ends with a click";
    }
}

// A loop is seamless when its end runs into its start like any two
// neighbouring samples inside it, at the same level.
TEST_F(SoundAssets, LoopsRepeatWithoutASeam) {
    std::vector<std::string> names(kLoopingEffects.begin(), kLoopingEffects.end());
    names.insert(names.end(), kMusic.begin(), kMusic.end());
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        const Decoded& d = decode(n);
        ASSERT_TRUE(d.ok);
        const auto& x = d.samples;
        std::vector<float> steps(x.size() - 1);
        for (size_t i = 0; i + 1 < x.size(); ++i) steps[i] = std::fabs(x[i + 1] - x[i]);
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        float typicalLargeStep = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::fabs(x.front() - x.back()), typicalLargeStep + 0.01f) << "jump at the loop point";
        // The level changes at the loop point no more than the sound itself
        // changes anywhere from one 5 ms window to the next (a loop that fades out, or
        // starts with a swell, pulses on every repeat).
        const size_t w = kRate / 200;
        std::vector<double> changes;
        for (size_t i = w; i + w <= x.size(); i += w) changes.push_back(std::fabs(rmsDb(x, i, i + w) - rmsDb(x, i - w, i)));
        const double largest = *std::max_element(changes.begin(), changes.end());
        const double atLoop = std::fabs(rmsDb(x, 0, w) - rmsDb(x, x.size() - w, x.size()));
        EXPECT_LE(atLoop, largest + 1.0) << "level jumps at the loop point";
    }
}

TEST_F(SoundAssets, VoicesAreLevelledAndLeadTheMix) {
    std::vector<double> voices;
    for (const auto& n : voiceLines()) {
        const Decoded& d = decode(n);
        ASSERT_TRUE(d.ok) << n;
        voices.push_back(activeRmsDb(d.samples));
    }
    ASSERT_FALSE(voices.empty());
    std::vector<double> sorted = voices;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    auto lines = voiceLines();
    for (size_t i = 0; i < voices.size(); ++i)
        EXPECT_NEAR(voices[i], median, 2.5) << lines[i] << " is not as loud as the other lines";
    for (const auto& n : kMusic) {
        const Decoded& d = decode(n);
        ASSERT_TRUE(d.ok) << n;
        EXPECT_LT(activeRmsDb(d.samples), median - 6.0) << n << " is not mixed below the voices";
        EXPECT_GE(d.seconds(), 30.0) << n;
    }
    for (const auto& n : kLoopingEffects) {
        EXPECT_LT(activeRmsDb(decode(n).samples), median - 2.0) << n << " is as loud as a voice";
    }
}

TEST_F(SoundAssets, EffectsAreShort) {
    for (const auto& n : kOneShotEffects) {
        const Decoded& d = decode(n);
        ASSERT_TRUE(d.ok) << n;
        EXPECT_LE(d.seconds(), 2.0) << n;
    }
    for (const auto& n : kLoopingEffects) {
        const Decoded& d = decode(n);
        ASSERT_TRUE(d.ok) << n;
        EXPECT_LE(d.seconds(), 3.0) << n;
        EXPECT_GE(d.seconds(), 0.5) << n << ": too short a loop repeats audibly";
    }
}

// Level in dBFS of each 10 ms window.
std::vector<double> windowLevels(const std::vector<float>& x) {
    const size_t w = kRate / 100;
    std::vector<double> out;
    for (size_t i = 0; i + w <= x.size(); i += w) out.push_back(rmsDb(x, i, i + w));
    return out;
}

// The celebrations ring out: just before its end fade each has already died
// away by itself, instead of being cut off while still ringing.
TEST_F(SoundAssets, TheCelebrationsRingOut) {
    for (const char* name : {"sparkle.mp3", "particle 2.mp3"}) {
        SCOPED_TRACE(name);
        const Decoded& d = decode(name);
        ASSERT_TRUE(d.ok);
        const std::vector<double> level = windowLevels(d.samples);
        size_t last = level.size() - 1;
        while (last > 0 && level[last] <= -59.0) --last;  // the silence after the sound
        ASSERT_GT(last, 3u);
        const double loudest = *std::max_element(level.begin(), level.end());
        EXPECT_LT(level[last - 2] - loudest, -40.0) << "still ringing " << (last * 10) << " ms in, where it ends";
    }
}

// The shower is water: separate drops that ping above a soft bed, not an even
// hiss. Hiss is loud in the highs (large sample-to-sample curvature) and has a
// flat envelope; drops make the 2 ms envelope peak well above its median.
TEST_F(SoundAssets, TheShowerIsDropsNotHiss) {
    const Decoded& d = decode("shower.mp3");
    ASSERT_TRUE(d.ok);
    const auto& x = d.samples;
    double e = 0, curve = 0;
    for (size_t i = 2; i < x.size(); ++i) {
        const double c = double(x[i]) - 2.0 * x[i - 1] + x[i - 2];
        e += double(x[i]) * x[i];
        curve += c * c;
    }
    EXPECT_LT(std::sqrt(curve / e), 0.25) << "bright as hiss";
    const size_t w = kRate / 500;
    std::vector<double> env;
    for (size_t i = 0; i + w <= x.size(); i += w) {
        double s = 0;
        for (size_t k = i; k < i + w; ++k) s += double(x[k]) * x[k];
        env.push_back(std::sqrt(s / w));
    }
    std::vector<double> sorted = env;
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted[sorted.size() * 99 / 100], median = sorted[sorted.size() / 2];
    EXPECT_GT(p99 / median, 2.2) << "no drops stand out of the noise";
}

}  // namespace
