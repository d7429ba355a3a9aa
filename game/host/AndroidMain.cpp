// The game as a native library in an Android host: registers its start-up
// with the bridge while the library loads, so the first surface starts the
// game (set the view's size, create the application, run it) and a later one
// brings its pictures back in the new GL context.
#include <memory>
#include <string>

#include "GameHooks.h"  // beside this file
#include "bridge/android/AndroidEntry.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/driver/Hosted.h"

namespace {

const bool kRegistered = [] {
    bridge::android::AppHooks hooks;
    hooks.hasView = [] { return eng::hosted::isStarted(); };
    hooks.startApplication = [](int width, int height) {
        const eng::HostHooks game = gameHooks();  // registers the scenes
        const bridge::android::Folders f = bridge::android::folders();
        eng::hosted::configure({f.resources, f.data, f.language, game.makeApplication});
        return eng::hosted::surfaceCreated(width, height);
    };
    // The surface came again with a new context: everything is made again
    // there (the shaders first), and the foreground notice is traced.
    hooks.reloadShaders = [] { eng::hosted::surfaceCreated(0, 0); };
    hooks.postNotification = [](const std::string& name) { eng::log("notification %s", name.c_str()); };
    bridge::android::setAppHooks(std::move(hooks));
    return true;
}();

}  // namespace
