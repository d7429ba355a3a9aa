/*
 * Builds the set of callbacks through which the runner creates the game, reports missing graphics
 * and passes named host callbacks to the bridge.
 */
#include "GameHooks.h"  // beside this file
#include "GraphicsFailure.h"  // beside this file

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "bridge/HostCallbacks.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "game/GameScenes.h"

eng::HostHooks gameHooks() {
    // Scenes are registered here so that they exist before the runner can make the application.
    registerGameScenes();
    eng::HostHooks hooks;
    hooks.monkeyNoBackOn = {"MainScreen"};  // its back key hands the program's end to the host
    hooks.makeApplication = [] { return std::unique_ptr<eng::Application>(new AppDelegate()); };
    // The reason passed in is dropped; the player sees only the translated sentence.
    hooks.graphicsUnavailable = [](const std::string&) { showGraphicsFailure(); };
    // Only ScaleMyView uses the argument; an unknown name is logged and otherwise ignored.
    hooks.hostCallback = [](const std::string& name, const std::string& arg, bool hasArg) {
        if (name == "ScaleMyView") bridge::onScaleMyView(arg);
        else if (name == "isAdColonyAdAvailable") bridge::onAdColonyAdAvailable();
        else if (name == "AdColonyVideoShown") bridge::onAdColonyVideoShown();
        else if (name == "saveShareCallback") bridge::onSaveShareCallback();
        else eng::log("unknown host callback %s", name.c_str());
    };
    return hooks;
}
