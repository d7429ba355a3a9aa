#pragma once
// The game inside a host that owns the GL surface and the frame loop and
// calls in on its GL thread: a phone's GL surface view (surface created,
// surface changed, draw a frame) and its activity (touches, the back key,
// pause, resume, low memory), handed over to that thread. The host makes the
// GL context current itself; the engine only draws with it.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Director.h"  // TouchPhase

namespace eng {

class Application;

namespace hosted {

struct Setup {
    std::string resourcesDir;    // the game's pictures, sounds, fonts (read only)
    std::string dataDir;         // writable: the settings, the share picture (made if missing)
    std::string deviceLanguage;  // "fr", "pt-BR"; empty: "en"
    std::function<std::unique_ptr<Application>()> makeApplication;
};

// Before the first surface.
void configure(Setup setup);

// A surface with a new GL context, current on this thread. The first time
// the platform, the renderer and the application start; later (the old
// context went with its surface) the engine makes everything again in this
// one (Director::graphicsRestored). False when the game cannot draw with it
// (the reason on standard error and in the log).
bool surfaceCreated(int pixelW, int pixelH);
bool isStarted();
void surfaceChanged(int pixelW, int pixelH);
// One frame: the clock moves by `seconds` (a negative value: the time since
// the last frame, at most 0.1 s), then the game's update and its drawing.
// The host's surface swaps after every call and does not keep its back
// buffer, so every call draws in full.
void drawFrame(float seconds = -1);
// Whether the last frame showed something else than the one before: false
// at rest (nothing moving, no touch), when a host that can keep its surface
// may leave it as it is.
bool frameChanged();
// A touch in surface pixels from the top-left corner, by the host's pointer id.
void touch(TouchPhase phase, int pointerId, float x, float y);
// True when the game used the back key (a layer took it, or a scene change
// is under way); false: the host may do what back means to it.
bool backKey();
void pause();
void resume();
// Frees the pictures no scene holds.
void lowMemory();
// Ends the game and frees the renderer (the context still current), so a
// test can start again; a phone's process simply ends.
void shutDown();

}  // namespace hosted
}  // namespace eng
