// The desktop program: a window for playing, or the headless driver.
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "bridge/HostCallbacks.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/driver/Runner.h"
#include "game/GameScenes.h"

int main(int argc, char** argv) {
    registerGameScenes();
    eng::HostHooks hooks;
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
