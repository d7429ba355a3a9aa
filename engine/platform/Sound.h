#pragma once
// Sound effects and background music (SDL2_mixer).
//
// Effects: play(file, loop) returns a non-zero id that names that one playing
// sound; stopping an id whose sound has ended, or whose channel has since been
// given to another sound, does nothing. One volume (0..1) for all effects.
// Channels grow on demand, so a busy scene never silently drops a voice line.
//
// Music: one track at a time (play replaces the current one), stop, volume.
//
// Files are resource names (resolved with resourcePath); MP3 and WAV play. A
// missing or undecodable file still gets an id and counts as played, silently.
// Headless runs (platform().headless) open no audio device: the calls keep the
// same ids and volumes, and every call is in the trace either way. Elsewhere
// the device is opened on a thread of its own with a time limit
// (AudioDevice.h): until it opens the calls behave as headless ones, and
// one that does not open in time leaves the run silent.
//
// Game thread only (the calls take a lock, so a stray call from elsewhere is
// safe, but ids and volumes are meant to be driven by the game).
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class Audio {
public:
    static Audio& instance();

    // --- effects ---
    uint32_t playEffect(const std::string& file, bool loop = false);
    void stopEffect(uint32_t id);
    void stopAllEffects();
    void setEffectsVolume(float volume);  // clamped to 0..1
    float effectsVolume() const { return effectsVolume_; }
    // True while the sound of `id` is still playing (always false headless,
    // except for looped effects, which play until stopped).
    bool isEffectPlaying(uint32_t id);

    // --- music ---
    void playMusic(const std::string& file, bool loop = true);
    void stopMusic();
    void setMusicVolume(float volume);  // clamped to 0..1
    float musicVolume() const { return musicVolume_; }
    bool isMusicPlaying();
    const std::string& musicFile() const { return musicFile_; }

    // Whether an audio device is open (false headless or when opening failed).
    bool hasDevice();
    // Number of mixing channels allocated so far.
    int channelCount();

    // Stops everything, frees the decoded sounds and closes the device.
    void shutdown();

private:
    Audio() = default;
    ~Audio();
    void ensureOpen();          // mu_ held
    void playMusicOnDevice();   // mu_ held: musicFile_ on the open device
    Mix_Chunk* chunkFor(const std::string& file);  // mu_ held
    int freeChannel();          // mu_ held; -1 when none can be had
    uint32_t nextId();

    std::mutex mu_;
    bool triedOpen_ = false;
    bool open_ = false;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    uint32_t lastId_ = 0;

    std::map<std::string, Mix_Chunk*> chunks_;  // null: could not be loaded
    struct Voice {
        uint32_t id = 0;       // 0: never used
        uint64_t started = 0;  // play order, for stealing the oldest
        bool loop = false;
    };
    std::vector<Voice> voices_;  // one per mixer channel
    uint64_t playCount_ = 0;
    std::vector<uint32_t> headlessLoops_;  // looped ids "playing" without a device

    Mix_Music* music_ = nullptr;
    std::vector<uint8_t> musicBytes_;  // the track's file, which music_ plays from
    std::string musicFile_;
    bool musicLoop_ = false;
    bool headlessMusic_ = false;
};

// Shorthand used by the game.
inline Audio& audio() { return Audio::instance(); }

}  // namespace eng
