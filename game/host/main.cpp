// The desktop program: a window for playing, or the headless driver.
#include <csignal>

#include "GameHooks.h"  // beside this file
#include "engine/driver/Runner.h"

namespace {
// SIGTERM and SIGINT end the run after the current frame: the trace is
// flushed, the settings stay whole, the status is 128 + the signal.
void onStopSignal(int sig) { eng::requestStop(sig); }

void installStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_RESETHAND;  // a second signal ends the program at once
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}
}  // namespace

int main(int argc, char** argv) {
    installStopSignals();
    // A write past the file-size limit fails with EFBIG, as one on a full
    // disk fails with ENOSPC, and the game reports a failed save; the signal
    // would end the program in the middle of it instead.
    std::signal(SIGXFSZ, SIG_IGN);
    return eng::runProgram(argc, argv, gameHooks());
}
