// The desktop program: a window for playing, or the headless driver.
#include <memory>
#include <string>

#include "bridge/HostCallbacks.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/driver/Runner.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#if __has_include("app/AppDelegate.h")
#include "app/AppDelegate.h"
#define DAZZLE_HAS_APP 1
#endif

int main(int argc, char** argv) {
    eng::HostHooks hooks;
#ifdef DAZZLE_HAS_APP
    hooks.makeApplication = [] { return std::unique_ptr<eng::Application>(new AppDelegate()); };
#else
    // Until the game's start-up lands: an empty scene.
    struct EmptyApp : eng::Application {
        bool applicationDidFinishLaunching() override {
            eng::Director::instance().runWithScene(eng::Scene::create());
            return true;
        }
    };
    hooks.makeApplication = [] { return std::unique_ptr<eng::Application>(new EmptyApp()); };
#endif
    hooks.hostCallback = [](const std::string& name, const std::string& arg, bool hasArg) {
        if (name == "ScaleMyView") bridge::onScaleMyView(arg);
        else if (name == "isAdColonyAdAvailable") bridge::onAdColonyAdAvailable();
        else if (name == "AdColonyVideoShown") bridge::onAdColonyVideoShown();
        else if (name == "saveShareCallback") bridge::onSaveShareCallback();
        else eng::log("unknown host callback %s", name.c_str());
    };
    return eng::runProgram(argc, argv, hooks);
}
