/*
 * Exercises the audio player through its public calls, with SDL's dummy driver standing in for a
 * speaker. One group of tests runs twice, with and without a device, so the traced calls, ids,
 * volumes and playing state are held to the same answers in both modes. The other group needs real
 * mixing and covers decoding, channel reuse and the channel limit. The player and the platform
 * settings are shared by the whole process, so each fixture shuts the player down before and after
 * a test and puts the settings back.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <set>
#include <thread>

#include "ServiceTestUtil.h"
#include "engine/core/Platform.h"
#include "engine/platform/Sound.h"

namespace {

// Sounds in these tests always go to SDL's dummy driver (real mixing, no
// speaker), whatever the environment says.
void useDummyAudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

// Waits (up to a generous limit) until `done` holds; sounds end in real time
// on SDL's dummy audio driver.
template <class F>
bool eventually(F done) {
    // The steady clock keeps the ten-second limit right even if the system time is changed during
    // the wait.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the limit, so one that already holds returns at once without
    // sleeping.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The bool parameter is the headless flag: true runs the test without an audio device, false with
// the dummy one.
class SoundTest : public ::testing::TestWithParam<bool> {
protected:
    // The driver and platform settings are put in place before shutdown(), so that when the player
    // next opens a device it does so under them and not under those of an earlier test.
    void SetUp() override {
        useDummyAudioDriver();
        saved_ = eng::platform();
        eng::platform().resourcesDir = DZ_TEST_DATA_DIR;
        eng::platform().headless = headless();
        audio().shutdown();
        // Volumes outlive a single test in the shared player, so both start again from full.
        audio().setEffectsVolume(1.0f);
        audio().setMusicVolume(1.0f);
    }
    void TearDown() override {
        // The player is closed while the settings it ran under still hold; only then are the saved
        // ones restored.
        audio().shutdown();
        eng::platform() = saved_;
    }
    bool headless() const { return GetParam(); }
    eng::Audio& audio() { return eng::Audio::instance(); }

    eng::PlatformConfig saved_;
};

TEST_P(SoundTest, DeviceOnlyWhenNotHeadless) { EXPECT_EQ(audio().hasDevice(), !headless()); }

TEST_P(SoundTest, EveryCallIsTraced) {
    // Capture starts after SetUp, so the volume calls made there are not among the lines counted
    // below.
    svctest::TraceCapture trace;
    uint32_t a = audio().playEffect("blip.wav");
    uint32_t b = audio().playEffect("tone 1s.mp3", true);
    audio().stopEffect(b);
    audio().stopEffect(999999);  // unknown id: still a call on the player
    audio().stopAllEffects();
    audio().setEffectsVolume(0.0f);
    audio().playMusic("tone 1s.mp3");
    audio().setMusicVolume(0.5f);
    audio().stopMusic();
    auto lines = trace.lines();
    using svctest::matching;
    EXPECT_EQ(matching(lines, {"\"ev\":\"sfx\"", "\"op\":\"play\"", "\"id\":" + std::to_string(a),
                               "\"file\":\"blip.wav\"", "\"loop\":false"}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"ev\":\"sfx\"", "\"op\":\"play\"", "\"file\":\"tone 1s.mp3\"", "\"loop\":true"}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"ev\":\"sfx\"", "\"op\":\"stop\"", "\"id\":" + std::to_string(b)}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"ev\":\"sfx\"", "\"op\":\"stop\"", "\"id\":999999"}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"ev\":\"sfx\"", "\"op\":\"stopAll\""}).size(), 1u);
    // The text "value":0 also begins "value":0.5, so it is the "sfx" kind that keeps the music
    // volume line out of this count.
    EXPECT_EQ(matching(lines, {"\"ev\":\"sfx\"", "\"op\":\"volume\"", "\"value\":0"}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"ev\":\"music\"", "\"op\":\"play\"", "\"file\":\"tone 1s.mp3\"", "\"loop\":true"}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"ev\":\"music\"", "\"op\":\"volume\"", "\"value\":0.5"}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"ev\":\"music\"", "\"op\":\"stop\""}).size(), 1u);
    // The good files load without complaint.
    EXPECT_TRUE(matching(lines, {"\"ev\":\"log\""}).empty());
}

TEST_P(SoundTest, IdsAreDistinctAndNonZeroAlsoForMissingFiles) {
    svctest::TraceCapture trace;
    std::set<uint32_t> ids;
    for (int i = 0; i < 20; ++i) {
        // Even rounds ask for the missing file and odd ones for the real one, ten of each; a
        // failed load must use up an id of its own too.
        uint32_t id = audio().playEffect(i % 2 ? "blip.wav" : "no such sound.mp3");
        EXPECT_NE(id, 0u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 20u);
    // A missing file is logged once, not on every play.
    EXPECT_LE(svctest::matching(trace.lines(), {"\"ev\":\"log\"", "no such sound.mp3"}).size(), 1u);
}

TEST_P(SoundTest, VolumesAreClampedAndKept) {
    audio().setEffectsVolume(1.7f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.0f);
    audio().setEffectsVolume(-2.0f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.0f);
    audio().setMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.25f);
    if (!headless()) {
        // Set before the device opened, applied once it is, under the
        // output's headroom.
        const auto onDevice = [](float v) { return static_cast<int>(std::lround(v * eng::Audio::kOutputHeadroom * 128)); };
        audio().playMusic("tone 1s.mp3");
        // A volume of -1 only asks for the current value. With 0.25 the expected figure is 32
        // times the headroom, rounded, as SDL_mixer's scale ends at 128.
        EXPECT_EQ(Mix_VolumeMusic(-1), onDevice(0.25f));
        audio().setEffectsVolume(0.5f);
        // Looped, so the sound cannot end while its volume is being polled.
        uint32_t id = audio().playEffect("tone 1s.mp3", true);
        EXPECT_TRUE(audio().isEffectPlaying(id));
        // The average over all channels, once the loop has faded in.
        EXPECT_TRUE(eventually([&] { return Mix_Volume(-1, -1) == onDevice(0.5f); })) << Mix_Volume(-1, -1);
    }
}

TEST_P(SoundTest, LoopedEffectsPlayUntilStopped) {
    // Two loops run side by side to show that stopping one by its id leaves the other alone.
    uint32_t loop = audio().playEffect("blip.wav", true);
    uint32_t other = audio().playEffect("tone 1s.mp3", true);
    EXPECT_TRUE(audio().isEffectPlaying(loop));
    audio().stopEffect(loop);
    EXPECT_FALSE(audio().isEffectPlaying(loop));
    EXPECT_TRUE(audio().isEffectPlaying(other));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(other));
}

TEST_P(SoundTest, MusicPlaysOneTrackAtATime) {
    audio().playMusic("tone 1s.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_EQ(audio().musicFile(), "tone 1s.mp3");
    // No stopMusic() in between: starting a track has to replace the one that is playing.
    audio().playMusic("blip.wav");
    EXPECT_EQ(audio().musicFile(), "blip.wav");
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(audio().musicFile(), "");
}

// Test names end in DummyDevice for false and Headless for true.
INSTANTIATE_TEST_SUITE_P(Devices, SoundTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Headless" : "DummyDevice"; });

// What needs real mixing: only with a device.
class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        useDummyAudioDriver();
        saved_ = eng::platform();
        eng::platform().resourcesDir = DZ_TEST_DATA_DIR;
        eng::platform().headless = false;
        audio().shutdown();
        audio().setEffectsVolume(1.0f);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // missing device.
        ASSERT_TRUE(audio().hasDevice());
    }
    void TearDown() override {
        audio().shutdown();
        eng::platform() = saved_;
    }
    eng::Audio& audio() { return eng::Audio::instance(); }
    eng::PlatformConfig saved_;
};

TEST_F(SoundDeviceTest, Mp3FilesDecodeAndPlay) {
    svctest::TraceCapture trace;
    uint32_t id = audio().playEffect("tone 1s.mp3");
    EXPECT_TRUE(audio().isEffectPlaying(id));
    audio().playMusic("tone 1s.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());
    // Passing null asks for the type of the music now playing, which shows that the MP3 decoder
    // was really chosen.
    EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_MP3);
    EXPECT_TRUE(svctest::matching(trace.lines(), {"\"ev\":\"log\""}).empty());
}

// An id names one play of a sound, not the channel it ran on. An id whose sound has ended must
// therefore stop nothing, even when a newer sound has taken over its channel.
TEST_F(SoundDeviceTest, StoppingAnEndedSoundDoesNotStopItsChannelsNextSound) {
    uint32_t blip = audio().playEffect("blip.wav");
    ASSERT_TRUE(eventually([&] { return !audio().isEffectPlaying(blip); }));
    // The finished channel is reused for the next sound.
    uint32_t next = audio().playEffect("tone 1s.mp3", true);
    audio().stopEffect(blip);
    EXPECT_TRUE(audio().isEffectPlaying(next));
    audio().stopEffect(next);
    EXPECT_FALSE(audio().isEffectPlaying(next));
}

TEST_F(SoundDeviceTest, ABusySceneNeverDropsAVoice) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(audio().playEffect("tone 1s.mp3", true));
    // Each loop holds a channel for good, so 40 at once need at least 40 channels.
    EXPECT_GE(audio().channelCount(), 40);
    for (uint32_t id : ids) EXPECT_TRUE(audio().isEffectPlaying(id)) << id;
    // Finished channels are reused before the mixer grows again.
    audio().stopAllEffects();
    // Taken after everything has stopped; the second run of 40 has to fit into these channels
    // without raising the count.
    int channels = audio().channelCount();
    for (int i = 0; i < 40; ++i) audio().playEffect("tone 1s.mp3", true);
    EXPECT_EQ(audio().channelCount(), channels);
}

TEST_F(SoundDeviceTest, AtTheChannelLimitTheOldestOneShotMakesRoom) {
    // Fill every channel the player will ever allocate.
    std::vector<uint32_t> loops;
    // 255 loops and the one-shot after them make 256 voices. The loops are all older than the
    // one-shot, so choosing by age alone would end a loop; the checks below require the one-shot
    // to give way instead.
    for (int i = 0; i < 255; ++i) loops.push_back(audio().playEffect("tone 1s.mp3", true));
    uint32_t oldestOneShot = audio().playEffect("tone 1s.mp3");
    // The one-shot must still be sounding here, or its channel would simply be free and the next
    // play would not have to push anything out.
    ASSERT_TRUE(audio().isEffectPlaying(oldestOneShot));
    uint32_t voice = audio().playEffect("tone 1s.mp3");
    EXPECT_TRUE(audio().isEffectPlaying(voice));
    EXPECT_FALSE(audio().isEffectPlaying(oldestOneShot));
    for (uint32_t id : loops) EXPECT_TRUE(audio().isEffectPlaying(id));
}

}  // namespace
