#pragma once
// The Android entry points: the library load (JNI_OnLoad), the renderer's
// native init, and the native methods of the host's AndroidJNI class.
//
// The renderer-initialised step starts the application once; what starting
// means (set the view's frame size, create the application object and run it)
// belongs to the application layer, which registers it here.
#include <functional>
#include <string>

namespace bridge::android {

struct AppHooks {
    // The director already has a view (optional: without it, only the first
    // call counts as the first).
    std::function<bool()> hasView;
    // First call: set the view's frame size to the surface and start the app;
    // false when the game cannot draw there.
    std::function<bool(int width, int height)> startApplication;
    // Later calls (rendering context re-created): reload the shaders ...
    std::function<void()> reloadShaders;
    // ... and post this notification ("event_come_to_foreground").
    std::function<void(const std::string& name)> postNotification;
};

void setAppHooks(AppHooks hooks);

// What EngineRenderer.nativeInit(width, height) and GameHost.surfaceCreated
// do; false when the game cannot draw on the surface.
bool rendererInitialised(int width, int height);

// GameHost's folders and language (before the first surface). Kept for the
// application's start-up hook.
struct Folders {
    std::string resources, data, language;
};
void setFolders(Folders f);
Folders folders();

}  // namespace bridge::android
