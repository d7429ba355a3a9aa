// The sound service tells voice lines (the files of "voices.txt") from the
// other effects: a line never starts over another one still speaking, and
// stopping the other sounds lets a line finish. Headless, a line lasts the
// length its list gives on the game clock (the trace's time); on a device,
// as long as the mixer plays it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServiceTestUtil.h"
#include "engine/core/Platform.h"
#include "engine/core/Trace.h"
#include "engine/platform/Sound.h"

namespace {

using svctest::matching;

class VoiceLinesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        saved_ = eng::platform();
        eng::platform().resourcesDir = DZ_TEST_DATA_DIR;  // "line a.wav", "line b.wav": 0.4 s each
        eng::platform().headless = GetParam();
        audio().shutdown();
        audio().setEffectsVolume(1.0f);
        eng::Trace::instance().setTime(100.0);
    }
    void TearDown() override {
        audio().shutdown();
        eng::platform() = saved_;
        eng::Trace::instance().setTime(0);
    }
    bool headless() const { return GetParam(); }
    eng::Audio& audio() { return eng::Audio::instance(); }
    // Lets `seconds` pass: on the game clock headless, in real time on a device.
    void pass(double seconds) {
        if (headless())
            eng::Trace::instance().setTime(eng::Trace::instance().time() + seconds);
        else
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    // Waits until the line that is speaking is over (at most 5 s).
    bool lineOver() {
        for (int i = 0; i < 500 && audio().isVoiceLinePlaying(); ++i) pass(0.01);
        return !audio().isVoiceLinePlaying();
    }

    eng::PlatformConfig saved_;
};

TEST_P(VoiceLinesTest, TheListTellsVoiceLinesFromEffectsAndThePlaySaysWhich) {
    svctest::TraceCapture trace;
    EXPECT_TRUE(audio().isVoiceLine("line a.wav"));
    EXPECT_FALSE(audio().isVoiceLine("blip.wav"));
    EXPECT_FALSE(audio().isVoiceLine("line a"));
    audio().playEffect("blip.wav");
    audio().playEffect("line a.wav");
    auto lines = trace.lines();
    ASSERT_EQ(matching(lines, {"\"op\":\"play\"", "\"voice\":true"}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"op\":\"play\"", "\"voice\":true"})[0].find("line a.wav") != std::string::npos, true);
    EXPECT_TRUE(audio().isVoiceLinePlaying());
}

TEST_P(VoiceLinesTest, ALineNeverStartsOverAnotherStillSpeaking) {
    svctest::TraceCapture trace;
    const uint32_t a = audio().playEffect("line a.wav");
    pass(0.1);
    ASSERT_TRUE(audio().isVoiceLinePlaying());
    // Refused, but like any call it has an id and is traced.
    const uint32_t b = audio().playEffect("line b.wav");
    EXPECT_NE(b, 0u);
    EXPECT_NE(b, a);
    EXPECT_FALSE(audio().isEffectPlaying(b));
    auto skipped = matching(trace.lines(), {"\"op\":\"play\"", "line b.wav", "\"skipped\":true"});
    EXPECT_EQ(skipped.size(), 1u);
    // Effects still sound over a line.
    const uint32_t loop = audio().playEffect("tone 1s.mp3", true);
    EXPECT_TRUE(audio().isEffectPlaying(loop));
    audio().stopEffect(loop);
    // Once the first line is over, the next one is said.
    ASSERT_TRUE(lineOver());
    audio().playEffect("line b.wav");
    EXPECT_TRUE(audio().isVoiceLinePlaying());
    auto lines = trace.lines();
    EXPECT_EQ(matching(lines, {"line b.wav", "\"skipped\""}).size(), 0u);
    EXPECT_EQ(matching(lines, {"line b.wav", "\"voice\":true"}).size(), 1u);
}

TEST_P(VoiceLinesTest, StoppingTheOtherSoundsLetsALineFinishStoppingAllDoesNot) {
    svctest::TraceCapture trace;
    const uint32_t loop = audio().playEffect("tone 1s.mp3", true);
    const uint32_t blip = audio().playEffect("blip.wav");
    audio().playEffect("line a.wav");
    audio().stopAllEffectsExceptVoices();
    EXPECT_FALSE(audio().isEffectPlaying(loop));
    EXPECT_FALSE(audio().isEffectPlaying(blip));
    EXPECT_TRUE(audio().isVoiceLinePlaying());
    EXPECT_EQ(matching(trace.lines(), {"\"sfx\"", "\"op\":\"stopEffects\""}).size(), 1u);
    // Leaving a scene silences everything: the next line may start at once.
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isVoiceLinePlaying());
    audio().playEffect("line b.wav");
    EXPECT_TRUE(audio().isVoiceLinePlaying());
    EXPECT_EQ(matching(trace.lines(), {"\"skipped\""}).size(), 0u);
}

TEST_P(VoiceLinesTest, ALineStoppedByItsIdMakesRoomForTheNext) {
    svctest::TraceCapture trace;
    const uint32_t a = audio().playEffect("line a.wav");
    audio().stopEffect(a);  // a scene replacing its opening line with another
    EXPECT_FALSE(audio().isVoiceLinePlaying());
    audio().playEffect("line b.wav");
    EXPECT_TRUE(audio().isVoiceLinePlaying());
    // Stopping an id that is not the line's (an effect's, an unknown one) leaves the line.
    const uint32_t blip = audio().playEffect("blip.wav");
    audio().stopEffect(blip);
    audio().stopEffect(a);
    EXPECT_TRUE(audio().isVoiceLinePlaying());
    EXPECT_EQ(matching(trace.lines(), {"\"skipped\""}).size(), 0u);
}

TEST_P(VoiceLinesTest, HeadlessALineLastsTheLengthOfItsList) {
    if (!headless()) GTEST_SKIP() << "on a device the mixer says when a line is over";
    audio().playEffect("line a.wav");
    pass(0.399);
    EXPECT_TRUE(audio().isVoiceLinePlaying());
    pass(0.002);
    EXPECT_FALSE(audio().isVoiceLinePlaying());
}

TEST_P(VoiceLinesTest, WithoutAListEverySoundIsAnEffect) {
    eng::platform().resourcesDir = std::string(DZ_TEST_DATA_DIR) + "/no such folder";
    svctest::TraceCapture trace;
    EXPECT_FALSE(audio().isVoiceLine("line a.wav"));
    audio().playEffect("line a.wav");
    audio().playEffect("line b.wav");
    EXPECT_FALSE(audio().isVoiceLinePlaying());
    auto lines = trace.lines();
    EXPECT_EQ(matching(lines, {"\"voice\""}).size(), 0u);
    // A missing list is no fault (a folder of other sounds), so nothing is logged for it.
    EXPECT_EQ(matching(lines, {"voices.txt"}).size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Devices, VoiceLinesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Headless" : "DummyDevice"; });

}  // namespace
