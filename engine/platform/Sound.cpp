#include "engine/platform/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Trace.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Files.h"
#include "engine/platform/OutputLimiter.h"

namespace eng {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// Maps 0..1 onto the mixer's integer scale of 0 to 128, rounding to nearest: 0.3 gives 38.4, so
// 38.
int mixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

// The list of the voice lines among the sound files (see Sound.h).
constexpr const char* kVoiceList = "voices.txt";

// The output's gain plan. The mixer adds the channels up in 16 bits and clips
// the sum, so every channel and the music play 9 dB down: a stack of effects
// and a voice stays under full scale there. The limiter on the mixed stream
// gives the 9 dB back (whatever was not loud sounds as loud as its file) and
// holds every sample, and the peaks between samples, at -1.5 dBFS, which keeps
// the true peak under -1 dBFS. Voices and music keep their ratio (both carry
// the same headroom).
constexpr float kHeadroom = Audio::kOutputHeadroom;
constexpr float kMakeUp = 1.0f / kHeadroom;
constexpr float kCeiling = 0.841f;
// Loops fade in, and every stop fades out, over this many milliseconds.
constexpr int kFadeMs = 15;

// Game time in seconds: the clock the trace is stamped with, set every frame.
double gameClock() { return Trace::instance().time(); }

float clampVolume(float v) {
    // A comparison with NaN is false, so the negated test catches it; a plain v < 0 would let it
    // through to the rounding.
    if (!(v >= 0.0f)) return 0.0f;  // also NaN
    return v > 1.0f ? 1.0f : v;
}
}  // namespace

Audio& Audio::instance() {
    static Audio a;
    return a;
}

Audio::~Audio() { shutdown(); }

// The device is opened off the game's thread (AudioDevice.h): until it is
// open the calls behave as headless ones, and the track asked for meanwhile
// starts once it is.
void Audio::ensureOpen() {
    if (triedOpen_) return;
    if (platform().headless) {
        triedOpen_ = true;
        return;
    }
    AudioDeviceOpener& device = AudioDeviceOpener::instance();
    device.start();
    switch (device.poll()) {
    case AudioDeviceOpener::State::Idle:
    case AudioDeviceOpener::State::Opening: return;  // silent for now; looked at again at the next call
    case AudioDeviceOpener::State::Failed:
        triedOpen_ = true;
        log("Audio: cannot open the audio device (%s); sounds are silent", device.error().c_str());
        device.forget();
        return;
    case AudioDeviceOpener::State::TimedOut:
        triedOpen_ = true;
        log("Audio: the audio device did not open within %d s; sounds are silent",
            static_cast<int>(AudioDeviceOpener::kTimeLimit.count()));
        return;
    case AudioDeviceOpener::State::Open: break;
    }
    triedOpen_ = true;
    open_ = true;
    Mix_AllocateChannels(kInitialChannels);
    voices_.assign(kInitialChannels, Voice{});
    applyEffectsVolume();
    Mix_VolumeMusic(mixVolume(musicVolume_ * kHeadroom));
    installLimiter();
    if (!musicFile_.empty() && !music_) playMusicOnDevice();
}

void Audio::openDevice() {
    std::lock_guard lock(mu_);
    ensureOpen();
}

void Audio::filesArrived() {
    std::lock_guard lock(mu_);
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second) ++it;
        else it = chunks_.erase(it);
    }
    if (open_ && !musicFile_.empty() && !music_ && fileIsPresent(resourcePath(musicFile_))) playMusicOnDevice();
}

bool Audio::hasDevice() {
    std::lock_guard lock(mu_);
    ensureOpen();
    return open_;
}

// Does not open the device, so it gives 0 until something else has.
int Audio::channelCount() {
    std::lock_guard lock(mu_);
    return static_cast<int>(voices_.size());
}

uint32_t Audio::nextId() {
    ++lastId_;
    // When the 32-bit counter wraps, 4294967295 is followed by 1, because 0 marks a voice without
    // an id.
    if (lastId_ == 0) ++lastId_;  // ids are never 0
    return lastId_;
}

Mix_Chunk* Audio::chunkFor(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    std::vector<uint8_t> bytes;
    std::string why;
    Mix_Chunk* c = nullptr;
    if (readRegularFile(resourcePath(file), limits::kSound, bytes, why) != ReadStatus::Ok)
        log("Audio: cannot load sound \"%s\" (%s)", file.c_str(), why.c_str());
    else if (!(c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1)))
        log("Audio: cannot load sound \"%s\" (%s)", file.c_str(), Mix_GetError());
    chunks_[file] = c;  // a failure is remembered, and logged only once
    return c;
}

int Audio::freeChannel() {
    int n = static_cast<int>(voices_.size());
    // A finished channel first: the one whose sound started longest ago.
    int best = -1;
    for (int ch = 0; ch < n; ++ch) {
        if (Mix_Playing(ch)) continue;
        if (best < 0 || voices_[ch].started < voices_[best].started) best = ch;
    }
    if (best >= 0) return best;
    // Then one whose sound was stopped and is still fading out: its last
    // milliseconds give way rather than the mixer growing.
    for (int ch = 0; ch < n; ++ch) {
        if (voices_[ch].id != 0) continue;
        Mix_HaltChannel(ch);
        return ch;
    }
    if (n < kMaxChannels) {
        int grown = std::min(kMaxChannels, n * 2);
        Mix_AllocateChannels(grown);
        voices_.resize(grown);
        for (int ch = n; ch < grown; ++ch) Mix_Volume(ch, mixVolume(effectsVolume_ * kHeadroom));
        return n;
    }
    // Every channel busy: cut the oldest sound that is not looping (a loop is
    // a scene's ambience and is stopped by the scene itself).
    for (int ch = 0; ch < n; ++ch) {
        if (voices_[ch].loop) continue;
        if (best < 0 || voices_[ch].started < voices_[best].started) best = ch;
    }
    if (best >= 0) Mix_HaltChannel(best);
    if (best >= 0 && voices_[best].id == speakingId_) speakingId_ = 0;
    return best;
}

uint32_t Audio::playEffect(const std::string& file, bool loop) {
    uint32_t id;
    bool speech = false, skipped = false;
    {
        std::lock_guard lock(mu_);
        ensureOpen();
        loadVoiceList();
        id = nextId();
        auto line = voiceLengths_.find(file);
        speech = line != voiceLengths_.end();
        // A voice line over another one still speaking would garble both.
        skipped = speech && voiceBusy();
        if (!skipped && open_) {
            Mix_Chunk* chunk = chunkFor(file);
            int ch = chunk ? freeChannel() : -1;
            if (ch >= 0) {
                Mix_Volume(ch, mixVolume(effectsVolume_ * kHeadroom));
                if (startChannel(ch, chunk, loop) == ch) {
                    voices_[ch] = Voice{id, ++playCount_, loop, speech};
                    if (speech) speakingId_ = id;
                } else {
                    log("Audio: cannot play \"%s\" (%s)", file.c_str(), Mix_GetError());
                }
            }
        } else if (!skipped) {
            if (loop) headlessLoops_.push_back(id);
            if (speech) {
                speakingId_ = id;
                speakingSince_ = gameClock();
                speakingUntil_ = loop ? INFINITY : speakingSince_ + line->second;
            }
        }
    }
    JsonObject fields;
    fields.str("op", "play").num("id", id).str("file", file).boolean("loop", loop);
    if (speech) fields.boolean("voice", true);
    if (skipped) fields.boolean("skipped", true);
    traceEvent("sfx", fields);
    return id;
}

void Audio::stopEffect(uint32_t id) {
    {
        std::lock_guard lock(mu_);
        if (id != 0) {
            for (size_t ch = 0; ch < voices_.size(); ++ch) {
                if (voices_[ch].id != id) continue;
                if (Mix_Playing(static_cast<int>(ch))) endChannel(static_cast<int>(ch));
                voices_[ch].id = 0;
                break;
            }
            std::erase(headlessLoops_, id);
            if (id == speakingId_) speakingId_ = 0;
        }
    }
    traceEvent("sfx", JsonObject().str("op", "stop").num("id", id));
}

void Audio::stopAllEffects() {
    {
        std::lock_guard lock(mu_);
        if (open_) endChannel(-1);
        for (Voice& v : voices_) v.id = 0;
        headlessLoops_.clear();
        speakingId_ = 0;
    }
    traceEvent("sfx", JsonObject().str("op", "stopAll"));
}

bool Audio::isEffectPlaying(uint32_t id) {
    std::lock_guard lock(mu_);
    if (id == 0) return false;
    for (size_t ch = 0; ch < voices_.size(); ++ch)
        if (voices_[ch].id == id) return Mix_Playing(static_cast<int>(ch)) != 0;
    // Reached when no voice holds the id; without a device only looped effects are listed, so a
    // one-shot reads as finished.
    return std::find(headlessLoops_.begin(), headlessLoops_.end(), id) != headlessLoops_.end();
}

void Audio::setEffectsVolume(float volume) {
    volume = clampVolume(volume);
    {
        std::lock_guard lock(mu_);
        effectsVolume_ = volume;
        if (open_) applyEffectsVolume();
    }
    traceEvent("sfx", JsonObject().str("op", "volume").num("value", volume));
}

void Audio::playMusic(const std::string& file, bool loop) {
    {
        std::lock_guard lock(mu_);
        ensureOpen();
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        musicFile_ = file;
        musicLoop_ = loop;
        headlessMusic_ = false;
        if (open_) playMusicOnDevice();
        else headlessMusic_ = loop;
    }
    traceEvent("music", JsonObject().str("op", "play").str("file", file).boolean("loop", loop));
}

void Audio::playMusicOnDevice() {
    // Played from memory: the file is read once, whole and bounded.
    const std::string& file = musicFile_;
    std::string why;
    if (readRegularFile(resourcePath(file), limits::kMusic, musicBytes_, why) != ReadStatus::Ok) {
        log("Audio: cannot load music \"%s\" (%s)", file.c_str(), why.c_str());
    } else if (!(music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())),
                                         1))) {
        log("Audio: cannot load music \"%s\" (%s)", file.c_str(), Mix_GetError());
    } else {
        Mix_VolumeMusic(mixVolume(musicVolume_ * kHeadroom));
        if (Mix_PlayMusic(music_, musicLoop_ ? -1 : 1) != 0)
            log("Audio: cannot play music \"%s\" (%s)", file.c_str(), Mix_GetError());
    }
}

void Audio::stopMusic() {
    {
        std::lock_guard lock(mu_);
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        musicBytes_ = {};
        musicFile_.clear();
        headlessMusic_ = false;
    }
    traceEvent("music", JsonObject().str("op", "stop"));
}

bool Audio::isMusicPlaying() {
    std::lock_guard lock(mu_);
    if (open_) return music_ != nullptr && Mix_PlayingMusic() != 0;
    return headlessMusic_;
}

void Audio::setMusicVolume(float volume) {
    volume = clampVolume(volume);
    {
        std::lock_guard lock(mu_);
        musicVolume_ = volume;
        if (open_) Mix_VolumeMusic(mixVolume(volume * kHeadroom));
    }
    traceEvent("music", JsonObject().str("op", "volume").num("value", volume));
}

void Audio::shutdown() {
    std::lock_guard lock(mu_);
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_ = {};
    musicFile_.clear();
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
    voices_.clear();
    headlessLoops_.clear();
    headlessMusic_ = false;
    speakingId_ = 0;
    voiceListLoaded_ = false;  // the next run may have other resources
    if (open_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        AudioDeviceOpener::instance().forget();
    }
    open_ = false;
    limiter_.reset();  // the audio thread is gone: nothing calls it now
    triedOpen_ = false;  // a later call opens the device again (or waits on the open still under way)
}

// ---------------------------------------------------------------- [SECTION] voice lines

void Audio::loadVoiceList() {
    if (voiceListLoaded_ && voiceListDir_ == platform().resourcesDir) return;
    voiceListLoaded_ = true;
    voiceListDir_ = platform().resourcesDir;
    voiceLengths_.clear();
    std::vector<uint8_t> bytes;
    std::string why;
    // Without the list (a folder of other sounds) every sound is an effect.
    const ReadStatus read = readRegularFile(resourcePath(kVoiceList), limits::kPropertyList, bytes, why);
    if (read != ReadStatus::Ok) {
        if (read != ReadStatus::Missing) log("Audio: cannot read \"%s\" (%s)", kVoiceList, why.c_str());
        return;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string row;
    while (std::getline(in, row)) {
        const size_t tab = row.rfind('\t');
        if (tab == std::string::npos || tab == 0) continue;
        char* end = nullptr;
        const std::string number = row.substr(tab + 1);
        const double seconds = std::strtod(number.c_str(), &end);
        if (end == number.c_str() || !(seconds >= 0.0) || seconds > 3600.0) continue;
        voiceLengths_[row.substr(0, tab)] = seconds;
    }
}

bool Audio::voiceBusy() {
    if (speakingId_ == 0) return false;
    if (!open_) {
        // A clock that went back (the director restarted) has no line speaking.
        const double now = gameClock();
        if (now >= speakingSince_ && now < speakingUntil_) return true;
        speakingId_ = 0;
        return false;
    }
    for (size_t ch = 0; ch < voices_.size(); ++ch)
        if (voices_[ch].id == speakingId_) return Mix_Playing(static_cast<int>(ch)) != 0;
    speakingId_ = 0;
    return false;
}

bool Audio::isVoiceLine(const std::string& file) {
    std::lock_guard lock(mu_);
    loadVoiceList();
    return voiceLengths_.count(file) != 0;
}

bool Audio::isVoiceLinePlaying() {
    std::lock_guard lock(mu_);
    return voiceBusy();
}

void Audio::stopAllEffectsExceptVoices() {
    {
        std::lock_guard lock(mu_);
        for (size_t ch = 0; ch < voices_.size(); ++ch) {
            if (voices_[ch].speech && voices_[ch].id != 0) continue;
            if (Mix_Playing(static_cast<int>(ch))) endChannel(static_cast<int>(ch));
            voices_[ch].id = 0;
        }
        headlessLoops_.clear();  // voice lines never loop headless: a looped voice is not one
    }
    traceEvent("sfx", JsonObject().str("op", "stopEffects"));
}

// ---------------------------------------------------------------- [SECTION] output

// A loop fades in (its seam is smooth, its first sample need not be); a
// single sound starts as its file starts, already faded in.
int Audio::startChannel(int ch, Mix_Chunk* chunk, bool loop) {
    return loop ? Mix_FadeInChannel(ch, chunk, -1, kFadeMs) : Mix_PlayChannel(ch, chunk, 0);
}

// A sound stopped halfway would click: it fades out instead. The channel
// counts as free for the scene at once (its id is dropped by the caller).
void Audio::endChannel(int ch) {
    if (Mix_FadeOutChannel(ch, kFadeMs) == 0 && ch >= 0) Mix_HaltChannel(ch);
}

void Audio::applyEffectsVolume() { Mix_Volume(-1, mixVolume(effectsVolume_ * kHeadroom)); }

void Audio::installLimiter() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return;
    if (format != AUDIO_S16SYS) {
        log("Audio: the device mixes in format 0x%x; the output limiter stays off", format);
        return;
    }
    limiter_ = std::make_unique<OutputLimiter>(channels, rate, kCeiling, kMakeUp);
    Mix_SetPostMix(
        [](void* self, Uint8* stream, int len) {
            auto* limiter = static_cast<OutputLimiter*>(self);
            const int frames = len / static_cast<int>(sizeof(int16_t)) / limiter->channels();
            limiter->process(reinterpret_cast<int16_t*>(stream), frames);
        },
        limiter_.get());
}

}  // namespace eng
