// Index of this file:
// [SECTION] files     the stop request, script files, the resources folder
// [SECTION] session   one run of the program: options, services, its loop
// [SECTION] set-up    services, trace, script and window up; and down again
// [SECTION] frame     lifecycle, script events, screenshots, one frame
// [SECTION] headless  the virtual clock
// [SECTION] desktop   the real clock and the window's input
// [SECTION] browser   the browser's own loop
// [SECTION] run       which loop
// [SECTION] folders   the per-user data folder, the locale's language
// [SECTION] program   the command line to a session

#include "engine/driver/Runner.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Trace.h"
#include "engine/driver/Monkey.h"
#include "engine/driver/Options.h"
#include "engine/driver/Script.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/Memory.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UserFolders.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// Turns script times into frame numbers. kFrameDt is the same rate as a step length, so the two
// have to change together.
constexpr double kFps = 60.0;

// ---------------------------------------------------------------- [SECTION] files
// Set by requestStop() from a signal handler, read by the frame loops.
volatile std::sig_atomic_t gStopSignal = 0;
bool stopRequested() { return gStopSignal != 0; }
constexpr float kFrameDt = 1.0f / 60.0f;

// A script is a regular file of a bounded size (a folder opens, and reads
// as empty; a FIFO's open would wait for a writer).
bool readScript(const std::string& path, std::string& text, std::string& why) {
    std::vector<uint8_t> bytes;
    if (readRegularFile(path, limits::kScript, bytes, why) != ReadStatus::Ok) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// Resources beside the program (a build tree), else where an installed program
// keeps them: <prefix>/share/dazzle-duo/Resources for <prefix>/bin/dazzle-duo.
std::string defaultResourcesDir() {
    std::string dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    std::error_code ec;
    const std::string beside = dir + "Resources";
    // Without a base path this is relative to the current folder. It is also the last resort
    // below, so the error in setUp then names this place.
    if (dir.empty() || std::filesystem::is_directory(beside, ec)) return beside;
    // SDL's base path ends in a separator, so the first parent_path only drops that: "/usr/bin/"
    // becomes "/usr/bin", and the second gives "/usr".
    const std::filesystem::path installed =
        std::filesystem::path(dir).parent_path().parent_path() / "share" / "dazzle-duo" / "Resources";
    if (std::filesystem::is_directory(installed, ec)) return installed.string();
    return beside;
}


// ---------------------------------------------------------------- [SECTION] session
class Session {
public:
    Session(const DriverOptions& o, const HostHooks& h, ScriptParseResult script)
        : opt_(o), hooks_(h), script_(std::move(script)) {}
    int run();

private:
    bool setUp();
    void graphicsCannotRun(const std::string& why);
    void tearDown();
    void dispatch(const ScriptEvent& e);
    void dispatchDue(int64_t frame);
    void takeScreenshots();
    int runHeadless();
    bool headlessFrame(int64_t f);
    int runDesktop();
    bool desktopFrame();
    void writeDrawStats();
#ifdef __EMSCRIPTEN__
    int runBrowser();
    static void browserFrame(void* session);
    void finishBrowser();
#endif
    void frame(float dt);
    void enterBackground();
    void enterForeground();
    [[noreturn]] void endForWantOfMemory();
    Vec2 windowToDesign(float wx, float wy) const;

    const DriverOptions& opt_;
    const HostHooks& hooks_;
    ScriptParseResult script_;
    std::unique_ptr<GLContext> gl_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Application> app_;
    EventFeed feed_;
    std::vector<std::string> pendingShots_;
    bool quit_ = false;
    bool outOfMemory_ = false;  // the run ended for want of memory: status 1
    // Frame loop state (in a page the browser calls one frame at a time).
    int64_t frameNo_ = 0;
    double clock_ = 0;
    bool mouseDown_ = false;
    std::string shownScene_;  // the page was told of this one (browser only)
    // DAZZLE_DRAW_STATS=FILE: once a second of real time a line "seconds
    // frames drawn screens" (totals since the start: frames run, frames drawn,
    // pixels filled in screens), for the benchmark of the program at rest.
    std::FILE* drawStats_ = nullptr;
    std::chrono::steady_clock::time_point statsStart_, statsNext_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// ---------------------------------------------------------------- [SECTION] set-up
bool Session::setUp() {
    PlatformConfig& p = platform();
    p.headless = opt_.headless;
    p.resourcesDir = opt_.resourcesDir.empty() ? defaultResourcesDir() : opt_.resourcesDir;
    if (std::error_code rec; !std::filesystem::is_directory(p.resourcesDir, rec)) {
        std::fprintf(stderr, "dazzle-duo: no resources folder at %s (give one with --resources DIR)\n",
                     p.resourcesDir.c_str());
        return false;
    }
    p.dataDir = opt_.dataDir.empty() ? defaultDataDir(hooks_.appFolderName) : opt_.dataDir;
    // Not writable by others whatever the umask: nobody else puts files there.
    std::string why;
    makeFolders(p.dataDir, why);
    p.deviceLanguage = opt_.lang.empty() ? localeLanguage() : opt_.lang;
    if (!opt_.analyticsEndpoint.empty()) p.options["analytics-endpoint"] = opt_.analyticsEndpoint;

    uint64_t seed = opt_.seed ? *opt_.seed
                              : opt_.headless ? 0
                                              : static_cast<uint64_t>(
                                                    std::chrono::steady_clock::now().time_since_epoch().count());
    Random::instance().seed(seed);

    for (auto& err : script_.errors) log("script %s", err.c_str());
    std::vector<ScriptEvent> commands = std::move(script_.events);
    feed_ = EventFeed(std::move(commands));
    if (opt_.monkey > 0) {
        // No back key where it would end the program: the run plays all it was asked for.
        auto backAllowed = [this] {
            const std::string name = Director::sceneName(Director::instance().getRunningScene());
            return std::find(hooks_.monkeyNoBackOn.begin(), hooks_.monkeyNoBackOn.end(), name) ==
                   hooks_.monkeyNoBackOn.end();
        };
        feed_.addMonkey(opt_.monkey, opt_.seed.value_or(0), backAllowed);
    }

    GLContext::Options go;
    go.title = hooks_.windowTitle;
    go.width = opt_.windowW;
    go.height = opt_.windowH;
    go.headless = opt_.headless;
    GLContext::Failure failure = GLContext::Failure::None;
    why.clear();
    gl_ = GLContext::create(go, &failure, &why);
    Director& d = Director::instance();
    if (gl_) {
        d.setFramePixels(gl_->pixelWidth(), gl_->pixelHeight());
        renderer_ = std::make_unique<Renderer>();
        if (renderer_->init()) {
            d.setRenderer(renderer_.get());
        } else if (!opt_.headless) {
            graphicsCannotRun(renderer_->failure());
            return false;
        } else {
            log("renderer could not start: running without drawing");
            renderer_.reset();
        }
    } else if (!opt_.headless && failure == GLContext::Failure::NoContext) {
        graphicsCannotRun(why);
        return false;
    } else if (!opt_.headless) {
#ifdef __EMSCRIPTEN__
        // The browser has no WebGL (or refuses a context): the page says so.
        EM_ASM({ if (typeof dzShowFailure == "function") dzShowFailure("gl"); });
#endif
        std::fprintf(stderr, "dazzle-duo: no window could be opened (is there a display?): %s\n", why.c_str());
        return false;
    } else {
        log("no GL context: running without drawing");
        d.setFramePixels(opt_.windowW, opt_.windowH);
    }

    // The sound device opens while the first scene is built (on a thread of
    // its own: a hung sound server neither freezes the game nor its stop).
    if (!opt_.headless) AudioDeviceOpener::instance().start();

    if (hooks_.makeApplication) app_ = hooks_.makeApplication();
    if (app_ && !app_->applicationDidFinishLaunching()) {
        log("application failed to start");
        return false;
    }
    return true;
}

// A window, but graphics that cannot draw the game: the player is told (one
// message box, in the game's words), the reason goes to standard error, and
// the program ends instead of playing music over a black window.
void Session::graphicsCannotRun(const std::string& why) {
    std::fprintf(stderr, "dazzle-duo: the graphics cannot run the game: %s\n", why.c_str());
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (typeof dzShowFailure == "function") dzShowFailure("gl"); });
#else
    if (hooks_.graphicsUnavailable) hooks_.graphicsUnavailable(why);
#endif
}

// The order matters: the scene and the pooled objects go first, while the context they may have
// resources in still exists. The Director's renderer pointer is cleared before the renderer is
// destroyed, and the renderer goes before its context. The log and trace are flushed last, so they
// include what the teardown wrote.
void Session::tearDown() {
    Director& d = Director::instance();
    d.reset();
    ReleasePool::instance().drain();
    d.setRenderer(nullptr);
    app_.reset();
    renderer_.reset();
    gl_.reset();
    flushLog();
    Trace::instance().flush();
}

Vec2 Session::windowToDesign(float wx, float wy) const {
    // Window coordinates to drawable pixels (they differ on high-density screens).
    int ww = opt_.windowW, wh = opt_.windowH;
    if (gl_) SDL_GetWindowSize(gl_->window(), &ww, &wh);
    const Director& d = Director::instance();
    const PixelPoint p = windowToPixels(wx, wy, ww, wh, d.getFramePixelsW(), d.getFramePixelsH());
    return d.convertToGL(Vec2(p.x, p.y));
}

// ---------------------------------------------------------------- [SECTION] frame
void Session::enterBackground() {
    if (app_) app_->enterBackground();
    // A page in the background may lose its WebGL context: what was painted
    // goes into copies while it can still be read.
    if (renderer_ && !Director::instance().isGraphicsLost()) RenderTexture::keepAllPictures();
}

void Session::enterForeground() {
    if (app_) app_->enterForeground();
    // What the window showed before may be gone.
    Director::instance().requestFullFrame();
}

// Carries out one primitive command at once, except that a screenshot waits for the drawing and a
// quit only raises a flag. Scripted touches use id 0, the same as the mouse.
void Session::dispatch(const ScriptEvent& e) {
    Director& d = Director::instance();
    switch (e.op) {
        case ScriptOp::Down: d.handleTouch(TouchPhase::Began, 0, Vec2(e.x, e.y)); break;
        case ScriptOp::Move: d.handleTouch(TouchPhase::Moved, 0, Vec2(e.x, e.y)); break;
        case ScriptOp::Up: d.handleTouch(TouchPhase::Ended, 0, Vec2(e.x, e.y)); break;
        case ScriptOp::Back: d.handleBackKey(); break;
        case ScriptOp::Background: enterBackground(); break;
        case ScriptOp::Foreground: enterForeground(); break;
        case ScriptOp::Host:
            if (hooks_.hostCallback) hooks_.hostCallback(e.name, e.arg, e.hasArg);
            else log("no host callback handler for %s", e.name.c_str());
            break;
        // Written straight away, so it shows the tree before this frame's update. With no running
        // scene the tree is a JSON null.
        case ScriptOp::Dump: {
            Scene* s = d.getRunningScene();
            traceEvent("dump", JsonObject().raw("tree", s ? s->dumpJson() : std::string("null")));
            break;
        }
        case ScriptOp::Screenshot: pendingShots_.push_back(e.name); break;
        case ScriptOp::Quit: quit_ = true; break;
        case ScriptOp::Tap:
        case ScriptOp::Drag: assert(false && "the feed expands compound commands"); break;
    }
}

void Session::takeScreenshots() {
    if (pendingShots_.empty()) return;
    for (auto& file : pendingShots_) {
        // Stays false without a context, so the trace still holds a record for each requested
        // picture.
        bool ok = false;
        if (gl_) {
            std::error_code ec;
            auto parent = std::filesystem::path(file).parent_path();
            if (!parent.empty()) std::filesystem::create_directories(parent, ec);
            ok = gl_->savePng(file);
        }
        traceEvent("screenshot", JsonObject().str("file", file).boolean("ok", ok));
    }
    pendingShots_.clear();
}

void Session::frame(float dt) {
    Director& d = Director::instance();
    double frameTime = d.getTotalTime();
    // A screenshot is of a frame drawn in full, never of what an earlier one left.
    if (!pendingShots_.empty() || (opt_.headless && opt_.drawEveryFrame)) d.requestFullFrame();
    // Headless, only a screenshot looks at the screen: the frames between
    // are built and submitted as ever, but the rasteriser skips them. A
    // page's canvas is always in view, whatever clock drives it.
#ifndef __EMSCRIPTEN__
    if (renderer_ && opt_.headless) renderer_->setScreenUnseen(!opt_.drawEveryFrame && pendingShots_.empty());
#endif
    if (d.isAnimating()) {
        d.mainLoop(dt);
    } else {
        if (!pendingShots_.empty() && renderer_) d.drawScene();  // a screenshot still shows the scene
        d.advanceStoppedClock(dt);
    }
    // A driver that cannot get memory leaves the pictures undefined: the run
    // ends here, with its reason, rather than in the driver a frame later.
    if (gl_ && gl_->driverOutOfMemory()) {
        log("GL: the driver cannot get memory; the program ends (its stored settings are left as they are)");
        outOfMemory_ = true;
        quit_ = true;
    } else if (!outOfMemory_ && memoryLeft() < kMemoryReserve / 2) {
        // Pictures and sounds are refused well before this (they keep the
        // reserve free): what is left is too little for the driver to draw.
        log("Out of memory: %zu MiB left; the program ends (its stored settings are left as they are)",
            memoryLeft() >> 20);
        outOfMemory_ = true;
        quit_ = true;
    }
    // A screenshot belongs to the frame it shows.
    Trace::instance().setTime(frameTime);
    takeScreenshots();
    Trace::instance().setTime(d.getTotalTime());
    Trace::instance().flushIfDue();
}

// Takes events one at a time because dispatching one can change the scene that the next is judged
// by. After a quit, later events of the same frame stay undelivered.
void Session::dispatchDue(int64_t frame) {
    while (!quit_) {
        std::optional<ScriptEvent> e = feed_.next(frame);
        if (!e) break;
        dispatch(*e);
    }
}

// ---------------------------------------------------------------- [SECTION] headless
int Session::runHeadless() {
    // Without --until: the script (and monkey) plus one second, or 10 s.
    for (int64_t f = 0; headlessFrame(f); ++f) {
    }
    return 0;
}

// Frame `f` of the virtual clock; false when the run is over.
bool Session::headlessFrame(int64_t f) {
    // Rounds up and excludes the end: --until 0.5 gives 30 and plays frames 0 to 29, and --until 0
    // plays none. The value -1 means the option was not given.
    const int64_t untilFrame = opt_.until ? frameForTime(*opt_.until, kFps) : -1;
    const bool scripted = !feed_.empty();
    // A given --until decides alone, even with commands left over. Otherwise a feed whose last
    // event fell on frame 120 ends the run at frame 180, and a run without script or monkey ends
    // at frame 600.
    if (untilFrame >= 0 ? f >= untilFrame
                        : scripted ? feed_.finished() && f >= feed_.lastFrame() + static_cast<int64_t>(kFps)
                                   : f >= static_cast<int64_t>(10 * kFps))
        return false;
    Trace::instance().setTime(static_cast<double>(f) / kFps);
    dispatchDue(f);
    // Tested between the events and the step, so a quit command ends the run before its frame is
    // advanced.
    if (quit_ || Director::instance().isEnding() || stopRequested()) return false;
    frame(kFrameDt);
    return !Director::instance().isEnding() && !stopRequested();
}

// ---------------------------------------------------------------- [SECTION] desktop
int Session::runDesktop() {
    last_ = std::chrono::steady_clock::now();
    // A window's back buffer holds nothing reliable after a swap: frames are
    // drawn into a kept copy where they changed, and the copy is shown.
    // DAZZLE_WHOLE_FRAMES=1 draws every changed frame whole (for comparing).
    if (renderer_) {
        const char* whole = std::getenv("DAZZLE_WHOLE_FRAMES");
        renderer_->setPartialRedraw(!(whole && std::strcmp(whole, "1") == 0));
    }
    if (const char* file = std::getenv("DAZZLE_DRAW_STATS"); file && *file) {
        drawStats_ = std::fopen(file, "w");
        statsStart_ = statsNext_ = last_;
    }
    while (desktopFrame()) {
        if (!Director::instance().isAnimating()) SDL_Delay(50);  // in the background: idle, don't spin
        if (drawStats_) writeDrawStats();
    }
    if (drawStats_) std::fclose(drawStats_);
    drawStats_ = nullptr;
    return 0;
}

void Session::writeDrawStats() {
    const auto now = std::chrono::steady_clock::now();
    if (now < statsNext_) return;
    statsNext_ += std::chrono::seconds(1);
    const Director& d = Director::instance();
    const double screen = static_cast<double>(d.getFramePixelsW()) * d.getFramePixelsH();
    std::fprintf(drawStats_, "%.3f %u %u %.3f\n", std::chrono::duration<double>(now - statsStart_).count(),
                 d.getFrameCount(), d.getDrawnFrameCount(),
                 renderer_ && screen > 0 ? renderer_->pixelsFilled() / screen : 0.0);
    std::fflush(drawStats_);
}

// One frame on the real clock with the window's input; false when the run is over.
bool Session::desktopFrame() {
    Director& d = Director::instance();
    if (quit_ || d.isEnding() || stopRequested()) return false;
    {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT: quit_ = true; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
                        mouseDown_ = true;
                        d.handleTouch(TouchPhase::Began, 0, windowToDesign(ev.button.x, ev.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown_ && ev.motion.which != SDL_TOUCH_MOUSEID)
                        d.handleTouch(TouchPhase::Moved, 0, windowToDesign(ev.motion.x, ev.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (mouseDown_ && ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
                        mouseDown_ = false;
                        d.handleTouch(TouchPhase::Ended, 0, windowToDesign(ev.button.x, ev.button.y));
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    int ww = 1, wh = 1;
                    SDL_GetWindowSize(gl_->window(), &ww, &wh);
                    Vec2 p = windowToDesign(ev.tfinger.x * static_cast<float>(ww), ev.tfinger.y * static_cast<float>(wh));
                    int id = 1 + static_cast<int>(ev.tfinger.fingerId & 0xffff);
                    TouchPhase ph = ev.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                    : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
                    d.handleTouch(ph, id, p);
                    break;
                }
                case SDL_KEYDOWN:
                    if (!ev.key.repeat && (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_BACKSPACE ||
                                           ev.key.keysym.sym == SDLK_AC_BACK))
                        d.handleBackKey();
                    break;
                case SDL_WINDOWEVENT:
                    switch (ev.window.event) {
#ifndef __EMSCRIPTEN__  // a page goes to the background when it is hidden (runBrowser), not on focus
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_RESTORED: enterForeground(); break;
#endif
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            gl_->refreshSize();
                            d.setFramePixels(gl_->pixelWidth(), gl_->pixelHeight());
                            d.requestFullFrame();
                            break;
                        case SDL_WINDOWEVENT_EXPOSED: d.requestFullFrame(); break;
                        default: break;
                    }
                    break;
                default: break;
            }
        }
    }
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    dt = std::clamp(dt, 0.0f, 0.1f);  // a stall (debugger, drag of the window) is not a jump in time
    Trace::instance().setTime(clock_);
    dispatchDue(static_cast<int64_t>(std::floor(clock_ * kFps + 1e-6)));
    if (quit_) return false;
    const unsigned drawnBefore = d.getDrawnFrameCount();
    frame(dt);
    if (d.getDrawnFrameCount() != drawnBefore) {
        gl_->swap();
    } else {
#ifndef __EMSCRIPTEN__  // the browser calls again at its next animation frame
        // Nothing changed on the screen: it stays as it is, and the loop
        // sleeps until the next frame is due or input arrives.
        const double due = d.getAnimationInterval() -
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
        if (due > 0.0005) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(due * 1000.0)));
#endif
    }
    clock_ += dt;
    return !quit_ && !d.isEnding() && !stopRequested();
}

#ifdef __EMSCRIPTEN__

// ---------------------------------------------------------------- [SECTION] browser
// In a page the browser owns the loop: one frame per animation frame, no
// waiting in between. With --headless (a script from the page's address) the
// clock is the driver's, 1/60 s a frame, so one script gives the same trace
// in the page and in the driver; otherwise the real clock and the page's input.
int Session::runBrowser() {
    emscripten_set_visibilitychange_callback(
        this, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
            auto* s = static_cast<Session*>(self);
            if (e->hidden) s->enterBackground();
            else s->enterForeground();
            return false;
        });
    last_ = std::chrono::steady_clock::now();
    emscripten_set_main_loop_arg(&Session::browserFrame, this, 0, false);
    return 0;
}

void Session::browserFrame(void* self) {
    auto* s = static_cast<Session*>(self);
    bool more;
    if (s->opt_.headless) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the page's input is not the script's
        more = s->headlessFrame(s->frameNo_++);
    } else {
        more = s->desktopFrame();
    }
    flushLog();
    // The page learns which scene shows (it holds touches while an activity's
    // files are still arriving).
    const std::string name = Director::sceneName(Director::instance().getRunningScene());
    if (name != s->shownScene_) {
        s->shownScene_ = name;
        EM_ASM({ if (typeof dzSceneShown == "function") dzSceneShown(UTF8ToString($0)); }, name.c_str());
    }
    if (!more) s->finishBrowser();
}

}  // namespace

// The page's canvas lost its WebGL context (a phone's browser backgrounding
// the tab, a GPU reset) and the page asked for it back; then it is back.
// The game plays on meanwhile; the director draws again once it is restored.
extern "C" EMSCRIPTEN_KEEPALIVE void dz_graphics_lost() { Director::instance().graphicsLost(); }

// Frames drawn so far: the page (and its benchmark) sees whether the last
// animation frame needed drawing; one that did not leaves the canvas as it was.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned dz_frames_drawn() { return Director::instance().getDrawnFrameCount(); }

extern "C" EMSCRIPTEN_KEEPALIVE void dz_graphics_restored() {
    if (!Director::instance().graphicsRestored())
        EM_ASM({ if (typeof dzShowFailure == "function") dzShowFailure("gl"); });
}

namespace {

void Session::finishBrowser() {
    // The loop and the visibility callback are both stopped before tearDown, since either would
    // call into objects it releases.
    emscripten_cancel_main_loop();
    emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
    tearDown();
    Trace::instance().close();
    std::fflush(stdout);
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd(); });
}
#endif

// ---------------------------------------------------------------- [SECTION] run
int Session::run() {
#ifdef __EMSCRIPTEN__
    if (!setUp()) {
        tearDown();
        return 1;
    }
    return runBrowser();  // tears down when the game ends
#else
    int rc = 0;
    try {
        if (!setUp()) {
            tearDown();
            return 1;
        }
        rc = opt_.headless ? runHeadless() : runDesktop();
    } catch (const std::bad_alloc&) {
        endForWantOfMemory();
    }
    tearDown();
    if (outOfMemory_) rc = 1;
    if (int sig = gStopSignal) rc = 128 + sig;
    return rc;
#endif
}

#ifndef __EMSCRIPTEN__
// An allocation failed outside the files the game reads (which are left out
// when they cannot be had): in the game, or inside the GL driver, whose
// state is then unknown. The run ends without a signal, with its reason in
// the log and the trace; nothing is saved (the settings stay as they were).
// No GL call follows: the driver may have been left in the middle of its work.
void Session::endForWantOfMemory() {
    static const char kReason[] = "Out of memory: the program ends (its stored settings are left as they are)";
    // Each step may itself want memory that is not there: the next one is tried anyway.
    try {
        logLine(kReason);
        flushLog();
    } catch (...) {
        const ssize_t written = ::write(STDERR_FILENO, kReason, sizeof kReason - 1);
        (void)written;
    }
    try {
        Trace::instance().close();
    } catch (...) {
    }
    try {
        Settings::instance().syncPending(true);
    } catch (...) {
    }
    std::fflush(nullptr);
    std::_Exit(1);
}
#endif

}  // namespace

// ---------------------------------------------------------------- [SECTION] folders
std::string defaultDataDir(const std::string& app) { return userDataFolder(FolderEnvironment::ofProcess(), app); }

std::string localeLanguage() {
    std::string out;
    // POSIX order: LC_ALL, then LC_MESSAGES, then LANG ("pt_BR.UTF-8@euro" gives "pt-BR").
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        out = v;
        // If neither character occurs, the search returns npos and substr keeps the whole text.
        out = out.substr(0, out.find_first_of(".@"));
        std::replace(out.begin(), out.end(), '_', '-');
        // A variable set to the C locale is an answer in itself: it gives "en", and neither the
        // later variables nor SDL are asked.
        if (out == "C" || out == "POSIX" || out.empty()) out = "en";
        return out;
    }
    // SDL lists the locales by preference and closes the list with a null language, so the first
    // entry is the best one and may itself be that end mark.
    if (SDL_Locale* locs = SDL_GetPreferredLocales()) {
        if (locs[0].language) {
            out = locs[0].language;
            if (locs[0].country && *locs[0].country) out += std::string("-") + locs[0].country;
        }
        SDL_free(locs);
    }
    if (out.empty() || out == "C" || out == "POSIX") out = "en";
    return out;
}

PixelPoint windowToPixels(float wx, float wy, int windowW, int windowH, int pixelW, int pixelH) {
    PixelPoint p{wx, wy};
    if (windowW > 0 && pixelW > 0) p.x = wx * static_cast<float>(pixelW) / static_cast<float>(windowW);
    if (windowH > 0 && pixelH > 0) p.y = wy * static_cast<float>(pixelH) / static_cast<float>(windowH);
    return p;
}

void requestStop(int signal) {
    gStopSignal = signal > 0 ? signal : SIGTERM;
    AudioDeviceOpener::stopWaiting();  // a frame waiting for the sound device ends at once
}

// ---------------------------------------------------------------- [SECTION] program
int runProgram(int argc, const char* const* argv, const HostHooks& hooks) {
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    // Each thread that allocates may get a malloc arena of its own, which
    // reserves 64 MiB of address space: the GL rasteriser's, the HTTP
    // worker's and SDL's threads take some 250 MiB that way, and a process
    // limited in address space (a phone, a small VM, ulimit -v) runs out of
    // it long before memory. The threads allocate little: one arena serves them all.
    mallopt(M_ARENA_MAX, 1);
#endif
    std::string err;
    auto opt = parseDriverOptions(argc, argv, err);
    if (!opt) {
        std::fprintf(stderr, "dazzle-duo: %s\n%s", err.c_str(), driverUsage());
        return 2;
    }
    if (opt->help) {
        std::fputs(driverUsage(), stdout);
        return 0;
    }
    ScriptParseResult script;
    if (!opt->scriptFile.empty()) {
        std::string text;
        std::string why;
        if (!readScript(opt->scriptFile, text, why)) {
            std::fprintf(stderr, "dazzle-duo: cannot read script %s (not a readable file: %s)\n",
                         opt->scriptFile.c_str(), why.c_str());
            return 2;
        }
        script = parseScript(text, kFps);
        if (!script.fatal.empty()) {
            std::fprintf(stderr, "dazzle-duo: script %s %s\n", opt->scriptFile.c_str(), script.fatal.c_str());
            return 2;
        }
    }
#ifndef __EMSCRIPTEN__  // a page always draws into its canvas
    if (opt->headless) {
        // Offscreen video on software GL, and no audio device.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
#endif
    if (!opt->traceFile.empty() && !Trace::instance().open(opt->traceFile)) {
        std::fprintf(stderr, "dazzle-duo: cannot write trace %s\n", opt->traceFile.c_str());
        return 2;
    }
    // The program's own handlers stop the loop (requestStop); SDL's would
    // only queue a quit event that a headless run never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "dazzle-duo: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // The session outlives this call: the page runs its frames afterwards.
    struct BrowserRun {
        DriverOptions opt;
        HostHooks hooks;
        std::unique_ptr<Session> session;
    };
    auto* run = new BrowserRun{*opt, hooks, nullptr};
    run->session = std::make_unique<Session>(run->opt, run->hooks, std::move(script));
    return run->session->run();
#else
    // A program that quits lets the requests it has sent go out (the analytics
    // hits of its last scenes) for this long at the most, its window already
    // gone; a stop by a signal does not wait.
    constexpr double kQuitSettleSeconds = 3.0;
    int rc;
    {
        Session s(*opt, hooks, std::move(script));
        rc = s.run();
    }
    Trace::instance().close();
    SDL_Quit();
    if (rc == 0) {
        // A reader of a trace on standard output sees it end with the run,
        // not once the last requests are through.
        if (opt->traceFile == "-") {
            std::fflush(stdout);
            if (FILE* null = std::freopen("/dev/null", "w", stdout); !null) std::fclose(stdout);
        }
        // A stop signal ends the wait (and the program) at once.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kQuitSettleSeconds);
        while (!HttpClient::instance().settle(0.05) && std::chrono::steady_clock::now() < until) {
            if (int sig = gStopSignal) {
                rc = 128 + sig;
                break;
            }
        }
    }
    return rc;
#endif
}

}  // namespace eng
