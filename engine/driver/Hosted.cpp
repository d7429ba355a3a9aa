/*
 * Runs the game from calls a host makes, all working on one shared State. The first surface builds
 * the renderer and then the application from the stored Setup; later surfaces pass to the
 * director, which restores the graphics in the new context. Frames, touches and the back key have
 * no effect until an application has been started, while pause and resume look for the application
 * itself. Shutting down takes all this apart but keeps the Setup, so another surface can start the
 * game again.
 */
#include "engine/driver/Hosted.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Ref.h"
#include "engine/core/Trace.h"
#include "engine/platform/Files.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"

namespace eng::hosted {

namespace {

// Everything here runs on the host's GL thread.
struct State {
    Setup setup;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Application> app;
    bool started = false;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};
State& state() {
    static State s;
    return s;
}

// Having no application still counts as success: the renderer stays and `started` stays false, so
// drawFrame returns at once and the next surface takes the restore path instead of coming back
// here.
bool start(int w, int h) {
    State& s = state();
    PlatformConfig& p = platform();
    p.headless = false;
    p.resourcesDir = s.setup.resourcesDir;
    p.dataDir = s.setup.dataDir;
    p.deviceLanguage = s.setup.deviceLanguage.empty() ? "en" : s.setup.deviceLanguage;
    std::string why;
    if (!p.dataDir.empty() && !makeFolders(p.dataDir, why)) log("Host: cannot make the data folder: %s", why.c_str());

    Director& d = Director::instance();
    d.setFramePixels(w, h);
    s.renderer = std::make_unique<Renderer>();
    if (!s.renderer->init()) {
        std::fprintf(stderr, "dazzle-duo: the graphics cannot run the game: %s\n", s.renderer->failure().c_str());
        log("Host: the graphics cannot run the game: %s", s.renderer->failure().c_str());
        // With the renderer gone and `started` still false, the next surfaceCreated tries the
        // whole start again.
        s.renderer.reset();
        return false;
    }
    d.setRenderer(s.renderer.get());
    if (s.setup.makeApplication) s.app = s.setup.makeApplication();
    if (!s.app) {
        log("Renderer initialised (%dx%d) with no application to start", w, h);
        return true;
    }
    s.started = true;
    s.last = std::chrono::steady_clock::now();
    if (!s.app->applicationDidFinishLaunching()) {
        log("application failed to start");
        return false;
    }
    return true;
}

}  // namespace

void configure(Setup setup) { state().setup = std::move(setup); }

bool isStarted() { return state().started; }

bool surfaceCreated(int w, int h) {
    setHostContextCurrent(true);
    State& s = state();
    if (!s.started && !s.renderer) return start(w, h);
    Director& d = Director::instance();
    // A surface reported without a size keeps the frame size set before.
    if (w > 0 && h > 0) d.setFramePixels(w, h);
    return d.graphicsRestored();
}

void surfaceChanged(int w, int h) {
    if (w > 0 && h > 0) Director::instance().setFramePixels(w, h);
}

void drawFrame(float seconds) {
    State& s = state();
    if (!s.started) return;
    const auto now = std::chrono::steady_clock::now();
    // Zero is a real step of no time; only a negative value asks for the measured time. `last`
    // moves on in both cases, so a host may mix the two: a measured gap of 2.5 s becomes a step of
    // 0.1 s below.
    float dt = seconds >= 0 ? seconds : std::chrono::duration<float>(now - s.last).count();
    s.last = now;
    dt = std::clamp(dt, 0.0f, 0.1f);  // a stall is not a jump in time
    Director& d = Director::instance();
    d.requestFullFrame();
    if (d.isAnimating())
        d.mainLoop(dt);
    else
        d.advanceStoppedClock(dt);
    Trace::instance().flushIfDue();
}

bool frameChanged() { return state().started && Director::instance().lastFrameChanged(); }

void touch(TouchPhase phase, int pointerId, float x, float y) {
    if (!state().started) return;
    Director& d = Director::instance();
    d.handleTouch(phase, pointerId, d.convertToGL(Vec2(x, y)));
}

bool backKey() {
    if (!state().started) return false;
    Director& d = Director::instance();
    // Read before the key is handled, so the answer reflects the scene change under way when the
    // key arrived, whatever the handler does next.
    const bool changing = d.isInTransition();
    return d.handleBackKey() || changing;
}

void pause() {
    State& s = state();
    if (!s.app) return;
    s.app->enterBackground();
    // A phone may take the context while the app is away: what was painted
    // goes into copies now, while it can still be read.
    if (!Director::instance().isGraphicsLost()) RenderTexture::keepAllPictures();
}

void resume() {
    State& s = state();
    if (!s.app) return;
    // Time spent in the background must not count towards the first measured frame.
    s.last = std::chrono::steady_clock::now();
    s.app->enterForeground();
}

void lowMemory() { TextureCache::instance().removeUnusedTextures(); }

// The order matters: scenes and autoreleased objects go while the renderer still exists, and the
// director drops its plain pointer before the renderer behind it is destroyed.
void shutDown() {
    State& s = state();
    Director& d = Director::instance();
    d.reset();
    ReleasePool::instance().drain();
    d.setRenderer(nullptr);
    s.app.reset();
    s.renderer.reset();
    s.started = false;
    flushLog();
    Trace::instance().flush();
}

}  // namespace eng::hosted
