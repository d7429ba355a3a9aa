#include "engine/driver/Runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

constexpr double kFps = 60.0;

// Set by requestStop() from a signal handler, read by the frame loops.
volatile std::sig_atomic_t gStopSignal = 0;
bool stopRequested() { return gStopSignal != 0; }
constexpr float kFrameDt = 1.0f / 60.0f;

std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string defaultResourcesDir() {
    std::string dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    return dir + "Resources";
}

std::string defaultDataDir(const std::string& app) {
    std::string dir;
    if (char* pref = SDL_GetPrefPath("", app.c_str())) {
        dir = pref;
        SDL_free(pref);
    }
    if (dir.empty()) dir = ".";
    return dir;
}

class Session {
public:
    Session(const DriverOptions& o, const HostHooks& h) : opt_(o), hooks_(h) {}
    int run();

private:
    bool setUp();
    void tearDown();
    void dispatch(const ScriptEvent& e);
    void takeScreenshots();
    int runHeadless();
    int runDesktop();
    void frame(float dt);
    void enterBackground();
    void enterForeground();
    Vec2 windowToDesign(float wx, float wy) const;

    const DriverOptions& opt_;
    const HostHooks& hooks_;
    std::unique_ptr<GLContext> gl_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Application> app_;
    std::vector<ScriptEvent> events_;
    std::vector<std::string> pendingShots_;
    bool quit_ = false;
};

bool Session::setUp() {
    PlatformConfig& p = platform();
    p.headless = opt_.headless;
    p.resourcesDir = opt_.resourcesDir.empty() ? defaultResourcesDir() : opt_.resourcesDir;
    p.dataDir = opt_.dataDir.empty() ? defaultDataDir(hooks_.appFolderName) : opt_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(p.dataDir, ec);
    p.deviceLanguage = opt_.lang.empty() ? localeLanguage() : opt_.lang;
    if (!opt_.analyticsEndpoint.empty()) p.options["analytics-endpoint"] = opt_.analyticsEndpoint;

    uint64_t seed = opt_.seed ? *opt_.seed
                              : opt_.headless ? 0
                                              : static_cast<uint64_t>(
                                                    std::chrono::steady_clock::now().time_since_epoch().count());
    Random::instance().seed(seed);

    if (!opt_.scriptFile.empty()) {
        bool ok = false;
        std::string text = readFile(opt_.scriptFile, ok);
        if (!ok) {
            std::fprintf(stderr, "dazzle-duo: cannot read script %s\n", opt_.scriptFile.c_str());
            return false;
        }
        ScriptParseResult r = parseScript(text, kFps);
        for (auto& err : r.errors) log("script %s", err.c_str());
        events_ = std::move(r.events);
    }
    if (opt_.monkey > 0) {
        int64_t start = events_.empty() ? 0 : events_.back().frame + 1;
        auto m = makeMonkeyEvents(opt_.monkey, start, opt_.seed.value_or(0));
        // Keep a scripted quit after the monkey has played.
        auto quitIt = std::stable_partition(events_.begin(), events_.end(),
                                            [](const ScriptEvent& e) { return e.op != ScriptOp::Quit; });
        std::vector<ScriptEvent> quits(quitIt, events_.end());
        events_.erase(quitIt, events_.end());
        size_t order = events_.size();
        for (auto& e : m) {
            e.order = order++;
            events_.push_back(e);
        }
        int64_t after = events_.empty() ? 0 : events_.back().frame + 1;
        for (auto& q : quits) {
            q.frame = std::max(q.frame, after);
            q.order = order++;
            events_.push_back(q);
        }
    }

    GLContext::Options go;
    go.title = hooks_.windowTitle;
    go.width = opt_.windowW;
    go.height = opt_.windowH;
    go.headless = opt_.headless;
    gl_ = GLContext::create(go);
    Director& d = Director::instance();
    if (gl_) {
        d.setFramePixels(gl_->pixelWidth(), gl_->pixelHeight());
        renderer_ = std::make_unique<Renderer>();
        if (renderer_->init()) {
            d.setRenderer(renderer_.get());
        } else {
            log("renderer could not start: running without drawing");
            renderer_.reset();
        }
    } else if (!opt_.headless) {
        std::fprintf(stderr, "dazzle-duo: no window could be opened (is there a display?)\n");
        return false;
    } else {
        log("no GL context: running without drawing");
        d.setFramePixels(opt_.windowW, opt_.windowH);
    }

    if (hooks_.makeApplication) app_ = hooks_.makeApplication();
    if (app_ && !app_->applicationDidFinishLaunching()) {
        log("application failed to start");
        return false;
    }
    return true;
}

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
    float px = ww > 0 ? wx * static_cast<float>(d.getFramePixelsW()) / static_cast<float>(ww) : wx;
    float py = wh > 0 ? wy * static_cast<float>(d.getFramePixelsH()) / static_cast<float>(wh) : wy;
    return d.convertToGL(Vec2(px, py));
}

void Session::enterBackground() {
    if (app_) app_->enterBackground();
}

void Session::enterForeground() {
    if (app_) app_->enterForeground();
}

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
        case ScriptOp::Dump: {
            Scene* s = d.getRunningScene();
            traceEvent("dump", JsonObject().raw("tree", s ? s->dumpJson() : std::string("null")));
            break;
        }
        case ScriptOp::Screenshot: pendingShots_.push_back(e.name); break;
        case ScriptOp::Quit: quit_ = true; break;
    }
}

void Session::takeScreenshots() {
    if (pendingShots_.empty()) return;
    for (auto& file : pendingShots_) {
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
    if (d.isAnimating()) {
        d.mainLoop(dt);
    } else {
        if (!pendingShots_.empty() && renderer_) d.drawScene();  // a screenshot still shows the scene
        d.advanceStoppedClock(dt);
    }
    // A screenshot belongs to the frame it shows.
    Trace::instance().setTime(frameTime);
    takeScreenshots();
    Trace::instance().setTime(d.getTotalTime());
    Trace::instance().flushIfDue();
}

int Session::runHeadless() {
    int64_t endFrame;
    if (opt_.until) endFrame = static_cast<int64_t>(std::ceil(*opt_.until * kFps - 1e-6));
    else if (!events_.empty()) endFrame = events_.back().frame + static_cast<int64_t>(kFps);
    else endFrame = static_cast<int64_t>(10 * kFps);
    size_t next = 0;
    for (int64_t f = 0; f < endFrame; ++f) {
        Trace::instance().setTime(static_cast<double>(f) / kFps);
        while (next < events_.size() && events_[next].frame <= f && !quit_) dispatch(events_[next++]);
        if (quit_ || Director::instance().isEnding() || stopRequested()) break;
        frame(kFrameDt);
        if (Director::instance().isEnding() || stopRequested()) break;
    }
    return 0;
}

int Session::runDesktop() {
    Director& d = Director::instance();
    size_t next = 0;
    double clock = 0;
    bool mouseDown = false;
    auto last = std::chrono::steady_clock::now();
    while (!quit_ && !d.isEnding() && !stopRequested()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT: quit_ = true; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
                        mouseDown = true;
                        d.handleTouch(TouchPhase::Began, 0, windowToDesign(ev.button.x, ev.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown && ev.motion.which != SDL_TOUCH_MOUSEID)
                        d.handleTouch(TouchPhase::Moved, 0, windowToDesign(ev.motion.x, ev.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (mouseDown && ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
                        mouseDown = false;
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
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_RESTORED: enterForeground(); break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            gl_->refreshSize();
                            d.setFramePixels(gl_->pixelWidth(), gl_->pixelHeight());
                            break;
                        default: break;
                    }
                    break;
                default: break;
            }
        }
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        dt = std::clamp(dt, 0.0f, 0.1f);  // a stall (debugger, drag of the window) is not a jump in time
        Trace::instance().setTime(clock);
        while (next < events_.size() && static_cast<double>(events_[next].frame) / kFps <= clock && !quit_)
            dispatch(events_[next++]);
        if (quit_) break;
        frame(dt);
        gl_->swap();
        if (!d.isAnimating()) SDL_Delay(50);  // in the background: idle, don't spin
        clock += dt;
    }
    return 0;
}

int Session::run() {
    if (!setUp()) {
        tearDown();
        return 1;
    }
    int rc = opt_.headless ? runHeadless() : runDesktop();
    tearDown();
    if (int sig = gStopSignal) rc = 128 + sig;
    return rc;
}

}  // namespace

std::string localeLanguage() {
    std::string out;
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

void requestStop(int signal) { gStopSignal = signal > 0 ? signal : SIGTERM; }

int runProgram(int argc, const char* const* argv, const HostHooks& hooks) {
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
    if (opt->headless) {
        // Offscreen video on software GL, and no audio device.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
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
    int rc;
    {
        Session s(*opt, hooks);
        rc = s.run();
    }
    Trace::instance().close();
    SDL_Quit();
    return rc;
}

}  // namespace eng
