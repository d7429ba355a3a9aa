#include "engine/platform/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace eng {

namespace {
std::atomic<bool> gStopWaiting{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
}  // namespace

struct AudioDeviceOpener::Opening {
    std::mutex mu;
    std::condition_variable finished;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    bool done = false;
    bool ok = false;
    bool waited = false;     // the game's thread waited for it once
    bool abandoned = false;  // given up: a device it opens is closed again
    std::string error;
};

AudioDeviceOpener& AudioDeviceOpener::instance() {
    // Never destroyed: the opening thread may outlive the program's statics.
    static AudioDeviceOpener* opener = new AudioDeviceOpener();
    return *opener;
}

void AudioDeviceOpener::stopWaiting() { gStopWaiting.store(true); }

void AudioDeviceOpener::start() {
    if (current_) {
        std::lock_guard lock(current_->mu);
        if (!(current_->done && current_->abandoned)) return;  // under way, or its result not yet taken
    }
    auto opening = std::make_shared<Opening>();
    current_ = opening;
    std::thread([opening] {
        // Stop signals are the game's thread's to take.
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGTERM);
        sigaddset(&stops, SIGINT);
        pthread_sigmask(SIG_BLOCK, &stops, nullptr);
        bool ok = false;
        std::string error;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
                ok = true;
            } else {
                error = Mix_GetError();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
        std::unique_lock lock(opening->mu);
        if (ok && opening->abandoned) {
            // Too late: nobody plays on it.
            lock.unlock();
            Mix_CloseAudio();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            lock.lock();
            ok = false;
        }
        opening->done = true;
        opening->ok = ok;
        opening->error = error;
        opening->finished.notify_all();
        lock.unlock();
        SDL_TLSCleanup();  // SDL's error text of this thread (not one of SDL's own, which clean up by themselves)
    }).detach();
}

AudioDeviceOpener::State AudioDeviceOpener::poll() {
    if (!current_) return State::Idle;
    Opening& o = *current_;
    std::unique_lock lock(o.mu);
    const auto limit = o.started + kTimeLimit;
    if (!o.waited) {
        o.waited = true;
        // In short slices: a stop request ends the wait at once.
        while (!o.done && !gStopWaiting.load() && std::chrono::steady_clock::now() < limit)
            o.finished.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (o.done) {
        if (o.abandoned) return State::Idle;
        return o.ok ? State::Open : State::Failed;
    }
    if (std::chrono::steady_clock::now() >= limit || gStopWaiting.load()) {
        o.abandoned = true;
        return State::TimedOut;
    }
    return State::Opening;
}

std::string AudioDeviceOpener::error() const {
    if (!current_) return "";
    std::lock_guard lock(current_->mu);
    return current_->error;
}

void AudioDeviceOpener::forget() {
    if (!current_) return;
    {
        std::lock_guard lock(current_->mu);
        if (!current_->done) return;
    }
    current_.reset();
}

}  // namespace eng
