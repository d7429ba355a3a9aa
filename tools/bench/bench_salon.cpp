// Salon benchmark, headless, in one run, in the mother's salon (172 + 89 strands):
//   - one applied move of every tool and a colour bottle: the whole touch-moved
//     handler, as the engine delivers it, against a plain baseline run side by
//     side: the same 261 point-in-strand tests on a plain array of transforms;
//   - the blower's move again with its 172 log lines going to a trace file and
//     to standard error (sent to /dev/null), as in a driver run, and without;
//   - whole frames (update and draw) with 2,000 bubbles and 500 drops on the
//     hair, against frames of the same scene without them.
// The figures are the game's own work: the CPU time of the calling thread
// (CLOCK_THREAD_CPUTIME_ID) up to the point where the GL commands are handed
// over, so the software rasteriser's threads are not counted; its time
// (glFinish afterwards) is shown apart. Each as a share of a 16.7 ms frame.
//
// Run: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/tools/bench/bench_salon [moves] [resources]
#include <GLES2/gl2.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameBench.h"
#include "app/Globals.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/platform/Sound.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "salon/hair_saloon_mummy_new.h"

namespace {

using gamebench::kDt;
using gamebench::kFrameMs;
using gamebench::maximum;
using gamebench::median;
using gamebench::threadMs;
using gamebench::wallMs;
constexpr size_t kBubbles = 2000, kDrops = 500;

void touch(eng::TouchPhase phase, eng::Vec2 p) { eng::Director::instance().handleTouch(phase, 1, p); }
void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(kDt);
}

// The plain baseline: 261 strands as bare transforms, each tested the way the
// salon tests a strand under the finger (the point into its space, a rectangle test).
struct PlainStrands {
    std::vector<eng::AffineTransform> toStrand;
    std::vector<eng::Size> size;
    explicit PlainStrands(HairModel& hair) {
        for (HairSet* set : hair.sets())
            for (size_t i = 0; i < set->count(); ++i) {
                toStrand.push_back(set->hair[i]->parentToNodeTransform());
                size.push_back(set->hair[i]->getContentSize());
            }
    }
    int hits(eng::Vec2 p) const {
        int n = 0;
        for (size_t i = 0; i < toStrand.size(); ++i) {
            const eng::Vec2 q = toStrand[i].apply(p);
            n += q.x >= 0 && q.y >= 0 && q.x <= size[i].width && q.y <= size[i].height;
        }
        return n;
    }
};

struct Row {
    std::string what;
    std::vector<double> own;
};

void print(const Row& r, double baseline) {
    const double own = median(r.own);
    std::printf("  %-40s %8.4f ms %6.2f %% of a frame (max %7.4f ms)", r.what.c_str(), own, 100 * own / kFrameMs,
                maximum(r.own));
    if (baseline > 0) std::printf("   x%.1f of the baseline", own / baseline);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int moves = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    gamebench::Stage stage;
    if (!stage.open(argc > 2 ? argv[2] : DZ_RESOURCES_DIR)) return 1;
    eng::Director& d = eng::Director::instance();

    std::printf("Salon benchmark, 1024x768 offscreen; GL: %s; %d moves a tool\n", stage.context->versionString().c_str(), moves);
    std::printf("  (median; own = the game's CPU time on its thread)\n");

    // --- one applied move of each tool, each in a fresh salon
    struct ToolCase {
        const char* name;
        int tool;    // 0: a colour bottle
        bool logs;   // with the log going to a trace file and standard error
    };
    const ToolCase tools[] = {
        {"shampoo", kShampoo, false},     {"towel", kTowel, false},       {"shower", kShower, false},
        {"comb", kComb, false},           {"blower", kBlower, false},     {"blower, log to trace + stderr", kBlower, true},
        {"scissors", kScissors, false},   {"trimmer", kTrimmer, false},   {"razor", kRazor, false},
        {"hair grow", kHairGrow, false},  {"straightener", kStraightener, false}, {"curler", kCurler, false},
        {"roll curler", kRollCurler, false}, {"colour", 0, false},
    };
    // Across the crown and down the left side, where most strands are.
    const eng::Vec2 a(430, 560), b(470, 520);
    Row baseline{"plain baseline: 261 strand tests", {}};
    std::vector<Row> rows;
    double worst = 0;
    for (const ToolCase& t : tools) {
        d.runWithScene(hair_saloon_mummy_new::scene());
        frames(100);  // past the fade-in's first frames and the shelf's start
        auto* salon = dynamic_cast<SalonLayer*>(d.getRunningScene()->getChildren().front());
        if (!salon) {
            std::fprintf(stderr, "no salon\n");
            return 1;
        }
        t.tool ? salon->pickTool(t.tool) : salon->pickBottle(11);
        frames(2);
        PlainStrands plain(salon->hair());
        if (t.logs) {
            eng::Trace::instance().open("/dev/null");
            eng::setLogToStderr(true);
            std::fflush(stderr);
            if (!std::freopen("/dev/null", "w", stderr)) return 1;
        }
        Row r{t.name, {}};
        touch(eng::TouchPhase::Began, a);
        for (int i = 0; i < moves; ++i) {
            const eng::Vec2 at = i % 2 ? a : b;
            double t0 = threadMs();
            touch(eng::TouchPhase::Moved, at);
            r.own.push_back(threadMs() - t0);
            t0 = threadMs();
            volatile int hits = plain.hits(at);
            (void)hits;
            baseline.own.push_back(threadMs() - t0);
            // every few moves a frame, as in play (the blower's re-ordering is sorted there)
            if (i % 4 == 3) frames(1);
        }
        touch(eng::TouchPhase::Ended, a);
        if (t.logs) {
            eng::flushLog();
            eng::setLogToStderr(false);
            eng::Trace::instance().close();
        }
        worst = std::max(worst, median(r.own));
        rows.push_back(r);
    }
    const double plainMs = median(baseline.own);
    print(baseline, 0);
    for (const Row& r : rows) print(r, plainMs);
    std::printf("  slowest tool move: %.2f %% of a frame (goal < 1 %%: %s)\n", 100 * worst / kFrameMs,
                100 * worst / kFrameMs < 1 ? "met" : "NOT met");

    // --- whole frames with 2,000 bubbles and 500 drops
    d.runWithScene(hair_saloon_mummy_new::scene());
    frames(100);
    auto* salon = dynamic_cast<SalonLayer*>(d.getRunningScene()->getChildren().front());
    auto measureFrames = [&](int n, Row& r, std::vector<double>& raster) {
        for (int i = 0; i < n; ++i) {
            glFinish();
            const double t0 = threadMs();
            d.mainLoop(kDt);
            stage.renderer.flush();
            const double t1 = threadMs(), w1 = wallMs();
            glFinish();
            r.own.push_back(t1 - t0);
            raster.push_back(wallMs() - w1);
        }
    };
    Row rest{"frame, no bubbles or drops", {}}, busy{"frame, 2,000 bubbles + 500 drops", {}};
    std::vector<double> restRaster, busyRaster;
    measureFrames(60, rest, restRaster);
    // what such a frame hands the driver
    d.mainLoop(kDt);
    stage.renderer.flush();
    const size_t restQuads = stage.renderer.quadsDrawn();
    const unsigned restCalls = stage.renderer.drawCalls();
    // Drops: the shower wets a strand that does not hang straight down and
    // drips on it a third of the time; the strands are turned back between moves.
    salon->pickTool(kShower);
    HairModel& hair = salon->hair();
    for (int guard = 0; salon->dropLayer()->getChildrenCount() < kDrops && guard < 100000; ++guard) {
        for (HairSet* set : hair.sets())
            for (size_t i = 0; i < set->count(); ++i) set->hair[i]->setRotation(150);
        const eng::Vec2 at(420.0f + static_cast<float>(eng::random32() % 240), 380.0f + static_cast<float>(eng::random32() % 240));
        salon->Shower_Method(at);
    }
    salon->pickTool(kShampoo);
    for (int guard = 0; salon->bubbleLayer()->getChildrenCount() < kBubbles && guard < 100000; ++guard) {
        const eng::Vec2 at(380.0f + static_cast<float>(eng::random32() % 340), 300.0f + static_cast<float>(eng::random32() % 330));
        salon->Shampoo_Method(at);
    }
    frames(2);
    measureFrames(120, busy, busyRaster);
    std::printf("  bubbles %zu, drops %zu\n", salon->bubbleLayer()->getChildrenCount(),
                salon->dropLayer()->getChildrenCount());
    print(rest, 0);
    std::printf("      rasteriser %.3f ms; %zu quads in %u draw calls\n", median(restRaster), restQuads, restCalls);
    print(busy, median(rest.own));
    std::printf("      rasteriser %.3f ms\n", median(busyRaster));
    const double share = 100 * median(busy.own) / kFrameMs;
    std::printf("  2,000-bubble frame: %.1f %% of a frame (goal < 25 %%: %s)\n", share, share < 25 ? "met" : "NOT met");

    d.reset();
    d.setRenderer(nullptr);
    eng::ReleasePool::instance().drain();
    eng::audio().shutdown();
    eng::flushLog();
    return 0;
}
