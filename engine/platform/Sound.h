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
// Voice lines: the sound files named in the resource list "voices.txt" (one
// `file<TAB>seconds` a line; the asset generator writes it) are speech, every
// other effect is a sound of a tool, a button or a scene. A voice line never
// starts over another that is still playing: its play is refused (it still gets
// an id and is traced, with "skipped":true). stopAllEffectsExceptVoices() ends
// the other sounds and lets a line finish; stopAllEffects() ends everything.
// Headless, a line "plays" for the length the list gives, on the game clock
// (the trace's time), so a driver run sees the same rule as a device.
//
// The output: every channel and the music carry a fixed headroom, and a
// look-ahead limiter on the mixed stream keeps the true peak under -1 dBFS
// however many effects sound at once (OutputLimiter.h). Loops fade in and every
// stop fades out over a few milliseconds, so neither clicks.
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
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class OutputLimiter;

class Audio {
public:
    static Audio& instance();

    // The share of full scale every channel and the music play at on the
    // device (the headroom the output limiter gives back; see Sound.cpp).
    static constexpr float kOutputHeadroom = 0.355f;

    // --- effects ---
    uint32_t playEffect(const std::string& file, bool loop = false);
    void stopEffect(uint32_t id);
    void stopAllEffects();
    // Stops every effect but the voice lines (see above).
    void stopAllEffectsExceptVoices();
    // Whether `file` is one of the voice lines of "voices.txt".
    bool isVoiceLine(const std::string& file);
    // Whether a voice line is playing now (one started and not yet over).
    bool isVoiceLinePlaying();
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
    // Opens the device now if it is not open yet (a page calls it inside the
    // player's first gesture, the only moment a browser lets sound start).
    void openDevice();
    // Files may have appeared in the resources folder since (a package that
    // came later): sounds that could not be loaded are tried again at their
    // next play, and the track asked for but missing starts now.
    void filesArrived();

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
    // --- voice lines and the output (mu_ held) ---
    void loadVoiceList();
    bool voiceBusy();
    int startChannel(int ch, Mix_Chunk* chunk, bool loop);
    void endChannel(int ch);
    void installLimiter();
    void applyEffectsVolume();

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
        bool speech = false;   // a voice line
    };
    std::vector<Voice> voices_;  // one per mixer channel
    uint64_t playCount_ = 0;
    std::vector<uint32_t> headlessLoops_;  // looped ids "playing" without a device

    // The voice lines by file name, with their lengths in seconds; loaded from
    // the resources folder named in voiceListDir_.
    std::map<std::string, double> voiceLengths_;
    std::string voiceListDir_;
    bool voiceListLoaded_ = false;
    // The voice line last started: its id (0: none) and, headless, when it
    // started and ends on the game clock.
    uint32_t speakingId_ = 0;
    double speakingSince_ = 0;
    double speakingUntil_ = 0;
    std::unique_ptr<OutputLimiter> limiter_;  // runs on the audio thread once installed

    Mix_Music* music_ = nullptr;
    std::vector<uint8_t> musicBytes_;  // the track's file, which music_ plays from
    std::string musicFile_;
    bool musicLoop_ = false;
    bool headlessMusic_ = false;
};

// Shorthand used by the game.
inline Audio& audio() { return Audio::instance(); }

}  // namespace eng
