#pragma once
// What the game-scene benchmarks share: timers, medians, and the headless
// stage they run a scene on (design size 1024 x 768, offscreen GL ES, our
// renderer, analytics to a closed local port, a fixed random seed).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/Globals.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace gamebench {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr float kDt = 1.0f / 60.0f;

// CPU time of the calling thread: the game's own work, not the rasteriser's threads.
inline double threadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
inline double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
inline double maximum(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The headless stage; `resourcesDir` is where the generated pictures are.
struct Stage {
    std::unique_ptr<eng::GLContext> context;
    eng::Renderer renderer;

    bool open(const char* resourcesDir) {
        eng::setLogToStderr(false);
        eng::PlatformConfig& p = eng::platform();
        p.headless = true;
        p.resourcesDir = resourcesDir;
        p.options["analytics-endpoint"] = "http://127.0.0.1:9";
        eng::GLContext::Options opts;
        opts.width = 1024;
        opts.height = 768;
        opts.headless = true;
        opts.vsync = false;
        context = eng::GLContext::create(opts);
        if (!context) {
            std::fprintf(stderr, "no GL ES context (try SDL_VIDEODRIVER=offscreen)\n");
            return false;
        }
        renderer.init();
        eng::Director& d = eng::Director::instance();
        d.setDesignSize(eng::Size(1024, 768));
        d.setFramePixels(1024, 768);
        d.setRenderer(&renderer);
        eng::Random::instance().seed(11);
        My_ScreenSize = eng::Size(1024, 768);
        return true;
    }
};

}  // namespace gamebench
