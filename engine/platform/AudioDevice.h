#pragma once
// Opening the audio device on a thread of its own, with a time limit. A
// sound server that hangs (or a device whose open blocks) would otherwise
// freeze the game at its first sound, and a frozen frame loop never sees a
// stop signal. The game's thread waits for the open once, at most until the
// limit and never past a stop request; an open that has not finished by then
// leaves the sounds silent for the run (a device that opens later is closed
// again on the opening thread).
//
// Used by the sound player (engine/platform/Sound.cpp) under its lock; the
// program starts the open as early as it can (start()), so that it runs
// while the first scene is built.
#include <chrono>
#include <memory>
#include <string>

namespace eng {

class AudioDeviceOpener {
public:
    enum class State {
        Idle,      // not started (or a given-up open finished: may start again)
        Opening,   // under way
        Open,      // the mixer is open at 44.1 kHz stereo: the caller's to use and to close()
        Failed,    // no device (error() says why)
        TimedOut,  // not open within kTimeLimit: given up
    };
    static constexpr std::chrono::seconds kTimeLimit{3};

    static AudioDeviceOpener& instance();

    // Starts the open unless one is under way or its result waits to be taken.
    void start();
    // The open's state. The first look at an open under way waits for it
    // (until kTimeLimit from its start, or a stop request); later looks
    // never wait.
    State poll();
    std::string error() const;
    // After the caller closed the mixer of an Open device, or gave up on a
    // Failed one: the next start() opens afresh. Nothing while an open is under way.
    void forget();

    // Ends any wait at once; async-signal-safe (the program's stop signal calls it).
    static void stopWaiting();

private:
    AudioDeviceOpener() = default;
    struct Opening;
    std::shared_ptr<Opening> current_;  // shared with the opening thread
};

}  // namespace eng
