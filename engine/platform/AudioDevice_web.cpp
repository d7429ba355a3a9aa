// In a page the audio device opens at the player's first gesture, not
// before: a browser lets an audio context start only inside one (one made
// earlier stays suspended, with a warning on the console). The page says so
// (dzAudioAllowed) and calls dz_audio_gesture within that gesture. Until
// then the open stays Idle and the sound calls behave as headless ones.
// There are no threads to open it on: the open is done where it is started.
#include "engine/platform/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

namespace eng {

struct AudioDeviceOpener::Opening {
    bool ok = false;
    std::string error;
};

AudioDeviceOpener& AudioDeviceOpener::instance() {
    static AudioDeviceOpener* opener = new AudioDeviceOpener();
    return *opener;
}

void AudioDeviceOpener::stopWaiting() {}

void AudioDeviceOpener::start() {
    if (current_) return;
    // A page without its own gesture watch (another host page) opens at once.
    if (!EM_ASM_INT({ return (typeof Module.dzAudioAllowed == "undefined" || Module.dzAudioAllowed) ? 1 : 0; })) return;
    auto opening = std::make_shared<Opening>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        opening->error = SDL_GetError();
    } else {
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            opening->ok = true;
        } else {
            opening->error = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    current_ = opening;
}

AudioDeviceOpener::State AudioDeviceOpener::poll() {
    if (!current_) return State::Idle;
    return current_->ok ? State::Open : State::Failed;
}

std::string AudioDeviceOpener::error() const { return current_ ? current_->error : std::string(); }

void AudioDeviceOpener::forget() { current_.reset(); }

}  // namespace eng
