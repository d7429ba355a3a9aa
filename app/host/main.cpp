// The desktop program: a window for playing, or the headless driver.
#include <csignal>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "bridge/HostCallbacks.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/driver/Runner.h"
#include "game/GameScenes.h"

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
    registerGameScenes();
    eng::HostHooks hooks;
    hooks.monkeyNoBackOn = {"MainScreen"};  // its back key hands the program's end to the host
    hooks.makeApplication = [] { return std::unique_ptr<eng::Application>(new AppDelegate()); };
    hooks.hostCallback = [](const std::string& name, const std::string& arg, bool hasArg) {
        if (name == "ScaleMyView") bridge::onScaleMyView(arg);
        else if (name == "isAdColonyAdAvailable") bridge::onAdColonyAdAvailable();
        else if (name == "AdColonyVideoShown") bridge::onAdColonyVideoShown();
        else if (name == "saveShareCallback") bridge::onSaveShareCallback();
        else eng::log("unknown host callback %s", name.c_str());
    };
    return eng::runProgram(argc, argv, hooks);
}
