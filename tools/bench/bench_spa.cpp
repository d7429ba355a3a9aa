// Spa benchmark, headless, in one run:
//   - one brush move that spans 300 points (300 erase stamps drawn into the
//     1024 x 768 snapshot), against a plain baseline: a hand-written GL ES 2
//     loop that computes the same 300 rotated quads and draws them into an
//     offscreen target with the same blend, in one call;
//   - a whole frame (update and draw) while the shower rinses (a rinse tick
//     every 0.2 s), against a frame of the same scene at rest.
// The figures are the game's own work: the CPU time of the calling thread
// (CPU_THREAD clock), measured up to the point where the GL commands are
// handed over, so the software rasteriser's threads are not counted; its
// time (glFinish afterwards) is shown apart. Each as a share of a 16.7 ms
// frame. glReadPixels is counted for every measured frame: the goal is none.
//
// Run: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/tools/bench/bench_spa [moves] [resources]
#include <GLES2/gl2.h>
#include <dlfcn.h>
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
#include "engine/platform/Sound.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "spa/SpaLayout.h"
#include "spa/ph1_SpaView.h"

// Every read-back from the GPU passes here (the program's own definition
// comes before the GL library's), so the benchmark can count them.
static unsigned gReadBacks = 0;
extern "C" void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels) {
    using Fn = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "glReadPixels"));
    ++gReadBacks;
    if (real) real(x, y, w, h, format, type, pixels);
}

namespace {

using gamebench::kDt;
using gamebench::kFrameMs;
using gamebench::maximum;
using gamebench::median;
using gamebench::threadMs;
using gamebench::wallMs;
constexpr int kStroke = 300;  // points per brush move

struct Cost {
    std::vector<double> own, raster;
};

void touch(eng::TouchPhase phase, float x, float y) { eng::Director::instance().handleTouch(phase, 1, eng::Vec2(x, y)); }
void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(kDt);
}

// ------------------------------------------------------ the plain baseline

const char* kVs = "attribute vec2 p; attribute vec2 uv; varying vec2 v; uniform vec2 s;"
                  "void main() { v = uv; gl_Position = vec4(p * s - 1.0, 0.0, 1.0); }";
const char* kFs = "precision mediump float; varying vec2 v; uniform sampler2D t;"
                  "void main() { gl_FragColor = texture2D(t, v); }";

GLuint compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// 300 rotated quads of the stamp's size along a line, drawn into a 1024 x 768
// target with the erase blend, computed and drawn the simplest way.
struct Baseline {
    GLuint program = 0, fbo = 0, target = 0, stamp = 0, vbo = 0;
    std::vector<float> verts;
    Baseline() {
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, kVs));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFs));
        glBindAttribLocation(program, 0, "p");
        glBindAttribLocation(program, 1, "uv");
        glLinkProgram(program);
        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 768, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        std::vector<uint8_t> white(32 * 32 * 4, 255);
        glGenTextures(1, &stamp);
        glBindTexture(GL_TEXTURE_2D, stamp);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glGenBuffers(1, &vbo);
    }
    ~Baseline() {
        glDeleteBuffers(1, &vbo);
        glDeleteTextures(1, &stamp);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &target);
        glDeleteProgram(program);
    }
    void stroke(float x0, float x1, float y) {
        verts.clear();
        const float half = 14.5f;  // the stamp's half size at scale 0.15
        for (int i = 0; i < kStroke; ++i) {
            const float cx = x0 + (x1 - x0) * static_cast<float>(i) / kStroke, cy = y;
            const float a = static_cast<float>(eng::random32() % 360) * 3.14159265f / 180.0f;
            const float c = std::cos(a) * half, s = std::sin(a) * half;
            const float corner[4][2] = {{-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order) {
                verts.insert(verts.end(), {cx + corner[k][0], cy + corner[k][1], (k == 1 || k == 2) ? 1.0f : 0.0f,
                                           k >= 2 ? 1.0f : 0.0f});
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, 1024, 768);
        glUseProgram(program);
        glUniform2f(glGetUniformLocation(program, "s"), 2.0f / 1024, 2.0f / 768);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_DST_ALPHA);
        glBindTexture(GL_TEXTURE_2D, stamp);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
        glDrawArrays(GL_TRIANGLES, 0, kStroke * 6);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

void report(const char* what, const Cost& c, double baselineOwn) {
    const double own = median(c.own), raster = median(c.raster);
    std::printf("  %-44s %8.3f ms %7.1f %% of a frame (max %6.3f ms)   rasteriser %8.3f ms", what, own,
                100 * own / kFrameMs, maximum(c.own), raster);
    if (baselineOwn > 0) std::printf("   x%.2f of the baseline", own / baselineOwn);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int moves = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    gamebench::Stage stage;
    if (!stage.open(argc > 2 ? argv[2] : DZ_RESOURCES_DIR)) return 1;
    eng::Director& d = eng::Director::instance();

    d.runWithScene(ph1_SpaView::scene());
    frames(90);  // the shelves slide in
    std::printf("Spa benchmark, 1024x768 offscreen; GL: %s; %d moves of %d points\n", stage.context->versionString().c_str(),
                moves, kStroke);

    // --- brush moves of 300 points, against the baseline, in turns
    using namespace spa;
    const Vec2 item = kShelfItems[0].position;
    touch(eng::TouchPhase::Began, item.x, item.y);
    frames(1);
    // Across the faces but below every marker's hit square, so the mask is not completed.
    const float y = 200, left = 300, right = left + kStroke;
    touch(eng::TouchPhase::Moved, left, y);  // starts the stroke
    Cost brush, plain;
    Baseline baseline;
    const unsigned readBacksBefore = gReadBacks;
    for (int i = 0; i < moves; ++i) {
        glFinish();
        double t0 = threadMs();
        touch(eng::TouchPhase::Moved, i % 2 ? left : right, y);
        stage.renderer.flush();
        double t1 = threadMs(), w1 = wallMs();
        glFinish();
        brush.own.push_back(t1 - t0);
        brush.raster.push_back(wallMs() - w1);

        t0 = threadMs();
        baseline.stroke(left, right, y + 100);
        glFlush();
        t1 = threadMs();
        w1 = wallMs();
        glFinish();
        plain.own.push_back(t1 - t0);
        plain.raster.push_back(wallMs() - w1);
    }
    const unsigned brushReadBacks = gReadBacks - readBacksBefore;
    touch(eng::TouchPhase::Ended, left, y);
    frames(30);

    // --- whole frames: at rest, then with the shower rinsing
    auto measureFrames = [&](int n, Cost& c) {
        for (int i = 0; i < n; ++i) {
            glFinish();
            const double t0 = threadMs();
            d.mainLoop(kDt);
            stage.renderer.flush();
            const double t1 = threadMs(), w1 = wallMs();
            glFinish();
            c.own.push_back(t1 - t0);
            c.raster.push_back(wallMs() - w1);
        }
    };
    Cost rest, rinse;
    measureFrames(120, rest);
    // The purple mask completed over both faces, then the shower held over them.
    touch(eng::TouchPhase::Began, item.x, item.y);
    frames(1);
    for (int i = 0; i < 40; ++i) {
        touch(eng::TouchPhase::Moved, kMarkerHomes[static_cast<size_t>(i)].x - 10, kMarkerHomes[static_cast<size_t>(i)].y - 90);
        frames(1);
    }
    touch(eng::TouchPhase::Ended, 500, 100);
    frames(80);
    const Vec2 shower = kShelfItems[7].position;
    touch(eng::TouchPhase::Began, shower.x, shower.y);
    frames(1);
    touch(eng::TouchPhase::Moved, 700, 560);
    frames(62);  // rinsing starts a second after the first move
    auto* spaLayer = dynamic_cast<ph1_SpaView*>(d.getRunningScene()->getChildren().front());
    const int stepBefore = spaLayer ? spaLayer->step() : 0;
    const unsigned frameReadBacksBefore = gReadBacks;
    measureFrames(90, rinse);
    const unsigned frameReadBacks = gReadBacks - frameReadBacksBefore;
    touch(eng::TouchPhase::Ended, 700, 560);

    std::printf("  (median of the runs; own = the game's CPU time on its thread; rasteriser = glFinish after it)\n");
    report("plain GL baseline, 300 stamps", plain, 0);
    report("spa brush move, 300 stamps", brush, median(plain.own));
    report("frame at rest (update and draw)", rest, 0);
    report("frame while rinsing (ticks every 0.2 s)", rinse, median(rest.own));
    const double share = 100 * median(brush.own) / kFrameMs;
    std::printf("  brush move: %.1f %% of a frame (goal < 25 %%: %s); rinse frames at step %d\n", share,
                share < 25 ? "met" : "NOT met", stepBefore);
    std::printf("  GPU read-backs: %u during the brush moves, %u during the rinse frames (goal 0: %s)\n", brushReadBacks,
                frameReadBacks, brushReadBacks + frameReadBacks == 0 ? "met" : "NOT met");

    d.reset();
    d.setRenderer(nullptr);
    eng::ReleasePool::instance().drain();
    eng::audio().shutdown();
    eng::flushLog();
    return 0;
}
