#include "engine/platform/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Trace.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Files.h"

namespace eng {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

int mixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

float clampVolume(float v) {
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
    Mix_Volume(-1, mixVolume(effectsVolume_));
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (!musicFile_.empty() && !music_) playMusicOnDevice();
}

bool Audio::hasDevice() {
    std::lock_guard lock(mu_);
    ensureOpen();
    return open_;
}

int Audio::channelCount() {
    std::lock_guard lock(mu_);
    return static_cast<int>(voices_.size());
}

uint32_t Audio::nextId() {
    ++lastId_;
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
    if (n < kMaxChannels) {
        int grown = std::min(kMaxChannels, n * 2);
        Mix_AllocateChannels(grown);
        voices_.resize(grown);
        for (int ch = n; ch < grown; ++ch) Mix_Volume(ch, mixVolume(effectsVolume_));
        return n;
    }
    // Every channel busy: cut the oldest sound that is not looping (a loop is
    // a scene's ambience and is stopped by the scene itself).
    for (int ch = 0; ch < n; ++ch) {
        if (voices_[ch].loop) continue;
        if (best < 0 || voices_[ch].started < voices_[best].started) best = ch;
    }
    if (best >= 0) Mix_HaltChannel(best);
    return best;
}

uint32_t Audio::playEffect(const std::string& file, bool loop) {
    uint32_t id;
    {
        std::lock_guard lock(mu_);
        ensureOpen();
        id = nextId();
        if (open_) {
            Mix_Chunk* chunk = chunkFor(file);
            int ch = chunk ? freeChannel() : -1;
            if (ch >= 0) {
                Mix_Volume(ch, mixVolume(effectsVolume_));
                if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) == ch) {
                    voices_[ch] = Voice{id, ++playCount_, loop};
                } else {
                    log("Audio: cannot play \"%s\" (%s)", file.c_str(), Mix_GetError());
                }
            }
        } else if (loop) {
            headlessLoops_.push_back(id);
        }
    }
    traceEvent("sfx", JsonObject().str("op", "play").num("id", id).str("file", file).boolean("loop", loop));
    return id;
}

void Audio::stopEffect(uint32_t id) {
    {
        std::lock_guard lock(mu_);
        if (id != 0) {
            for (size_t ch = 0; ch < voices_.size(); ++ch) {
                if (voices_[ch].id != id) continue;
                if (Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
                voices_[ch].id = 0;
                break;
            }
            std::erase(headlessLoops_, id);
        }
    }
    traceEvent("sfx", JsonObject().str("op", "stop").num("id", id));
}

void Audio::stopAllEffects() {
    {
        std::lock_guard lock(mu_);
        if (open_) Mix_HaltChannel(-1);
        for (Voice& v : voices_) v.id = 0;
        headlessLoops_.clear();
    }
    traceEvent("sfx", JsonObject().str("op", "stopAll"));
}

bool Audio::isEffectPlaying(uint32_t id) {
    std::lock_guard lock(mu_);
    if (id == 0) return false;
    for (size_t ch = 0; ch < voices_.size(); ++ch)
        if (voices_[ch].id == id) return Mix_Playing(static_cast<int>(ch)) != 0;
    return std::find(headlessLoops_.begin(), headlessLoops_.end(), id) != headlessLoops_.end();
}

void Audio::setEffectsVolume(float volume) {
    volume = clampVolume(volume);
    {
        std::lock_guard lock(mu_);
        effectsVolume_ = volume;
        if (open_) Mix_Volume(-1, mixVolume(volume));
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
        Mix_VolumeMusic(mixVolume(musicVolume_));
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
        if (open_) Mix_VolumeMusic(mixVolume(volume));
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
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        AudioDeviceOpener::instance().forget();
    }
    open_ = false;
    triedOpen_ = false;  // a later call opens the device again (or waits on the open still under way)
}

}  // namespace eng
