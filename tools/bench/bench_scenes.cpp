// Every scene's heaviest scripted moment, headless, in one run:
//   [MOMENTS]  the main screen, the language popup's 55 cells while flinging,
//              the salon's comb over 261 strands with 2,000 bubbles and 500
//              drops, the spa's 300-point brush moves and its rinse, the
//              make-up's four flights with sparkles, the dress-up's done show
//              with confetti. For each: the game's own work (update, building
//              and submitting the draw: this thread's CPU time until the GL
//              calls return) and the software rasteriser's (the wall time of
//              a glFinish afterwards), each as a share of the 16.7 ms frame.
//   [REPLAY]   one frame of each moment, recorded as the renderer sent it
//              (texture, quads, colours, blend), drawn again through our
//              renderer, a hand-written GL ES 2 loop (the baseline), SDL2's
//              SDL_Renderer and SFML 2.5, taking turns; ratios to the baseline.
//   [MEMORY]   each moment again in a process of its own: peak resident memory
//              (VmHWM) against the decoded textures the texture cache holds,
//              and against a process that only opens the stage.
//   [COLD]     the game's program from exec until it exits after the first
//              main-screen frames (--until 0.55: the splash hands over at
//              0.5 s), on two cores (taskset -c 0,1), median of several runs.
//
// SFML opens its contexts through GLX only, so it needs an X display: run the
// whole benchmark under xvfb-run (Debian's xvfb) to have its column, e.g.
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy xvfb-run -a build/tools/bench/bench_scenes
// BENCH_SHOTS=<folder> also saves each renderer's replayed frame there as a PNG.
// Without a display (or without SFML at build time) the column says why.
//
// Arguments: [frames per moment] [replay frames] [cold-start runs]
#include <GLES2/gl2.h>
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifdef DZ_HAVE_SFML
#include <SFML/Graphics.hpp>
#endif

#include "GameBench.h"
#include "HandProgram.h"
#include "app/Globals.h"
#include "common/LanguageSelection.h"
#include "common/VEScrollView.h"
#include "dressup/ph3_dressup.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Sound.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatch.h"
#include "game/GameScenes.h"
#include "makeup/Ph2_MakeUpView.h"
#include "menus/MainScreen.h"
#include "salon/hair_saloon_mummy_new.h"
#include "spa/SpaLayout.h"
#include "spa/ph1_SpaView.h"

namespace {

using gamebench::kDt;
using gamebench::kFrameMs;
using gamebench::maximum;
using gamebench::median;
using gamebench::threadMs;
using gamebench::wallMs;
constexpr int kW = 1024, kH = 768;

// The tables go here: standard output as the program started. The game's own
// prints (the desktop host's calls, the analytics replies) go to /dev/null.
FILE* gOut = stdout;
void keepStdoutForTables() {
    std::fflush(stdout);
    const int saved = dup(1);
    FILE* f = saved >= 0 ? fdopen(saved, "w") : nullptr;
    if (!f || !std::freopen("/dev/null", "w", stdout)) return;
    std::setvbuf(f, nullptr, _IOLBF, 0);
    gOut = f;
}

eng::Director& director() { return eng::Director::instance(); }
void touch(eng::TouchPhase phase, float x, float y) { director().handleTouch(phase, 1, eng::Vec2(x, y)); }
void frames(int n) {
    for (int i = 0; i < n; ++i) director().mainLoop(kDt);
}
template <class T>
T* runningLayer() {
    eng::Scene* s = director().getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<T*>(s->getChildren().front()) : nullptr;
}
eng::Vec2 centreOf(const eng::Node* n) {
    const eng::Rect r = n->worldBoundingBox();
    return {r.midX(), r.midY()};
}
void tapAt(eng::Vec2 p) {
    touch(eng::TouchPhase::Began, p.x, p.y);
    touch(eng::TouchPhase::Ended, p.x, p.y);
}

// ---------------------------------------------------------------- [MOMENTS]

// A scene's heaviest moment: `setUp` brings the scene there (false: it could
// not), `input` feeds frame i's touches before the frame runs. Frame
// `recordAt` is the one the replay draws again.
struct Moment {
    const char* name;
    std::function<bool()> setUp;
    std::function<void(int)> input;
    int recordAt;
};

std::vector<Moment> moments() {
    std::vector<Moment> m;
    m.push_back({"main screen",
                 [] {
                     director().runWithScene(MainScreen::scene());
                     frames(200);  // the title has dropped in, the particles run
                     return runningLayer<MainScreen>() != nullptr;
                 },
                 [](int) {}, 60});
    // Flings up and down the list: a fast drag of 6 frames, then 34 frames of
    // coasting, turning round every fling so the list never rests at an end.
    m.push_back({"language popup, 55 cells flinging",
                 [] {
                     director().runWithScene(MainScreen::scene());
                     frames(200);
                     auto* main = runningLayer<MainScreen>();
                     if (!main) return false;
                     tapAt(centreOf(main->languageButton()));
                     frames(30);
                     return isMultiLanguagePopupOpen;
                 },
                 [](int i) {
                     const int k = i % 40;
                     const float dir = (i / 40) % 2 ? -1.0f : 1.0f, y0 = dir > 0 ? 200.0f : 560.0f;
                     if (k == 0) touch(eng::TouchPhase::Began, 512, y0);
                     if (k >= 1 && k <= 6) touch(eng::TouchPhase::Moved, 512, y0 + dir * 50.0f * static_cast<float>(k));
                     if (k == 6) touch(eng::TouchPhase::Ended, 512, y0 + dir * 300.0f);
                 },
                 20});
    // 2,000 bubbles and 500 drops on the hair, then the comb across the
    // crown and down the left side, where most of the 261 strands are.
    m.push_back({"salon, comb over 261 strands, 2,000 bubbles",
                 [] {
                     director().runWithScene(hair_saloon_mummy_new::scene());
                     frames(100);
                     auto* salon = runningLayer<SalonLayer>();
                     if (!salon) return false;
                     salon->pickTool(kShower);
                     HairModel& hair = salon->hair();
                     // The shower drips on a strand that does not hang straight down.
                     for (int guard = 0; salon->dropLayer()->getChildrenCount() < 500 && guard < 100000; ++guard) {
                         for (HairSet* set : hair.sets())
                             for (size_t i = 0; i < set->count(); ++i) set->hair[i]->setRotation(150);
                         salon->Shower_Method({420.0f + static_cast<float>(eng::random32() % 240),
                                               380.0f + static_cast<float>(eng::random32() % 240)});
                     }
                     salon->pickTool(kShampoo);
                     for (int guard = 0; salon->bubbleLayer()->getChildrenCount() < 2000 && guard < 100000; ++guard)
                         salon->Shampoo_Method({380.0f + static_cast<float>(eng::random32() % 340),
                                                300.0f + static_cast<float>(eng::random32() % 330)});
                     salon->pickTool(kComb);
                     frames(2);
                     touch(eng::TouchPhase::Began, 430, 560);
                     return salon->bubbleLayer()->getChildrenCount() >= 2000;
                 },
                 [](int i) { touch(eng::TouchPhase::Moved, i % 2 ? 430.0f : 470.0f, i % 2 ? 560.0f : 520.0f); }, 30});
    // One 300-point brush move a frame across the faces, below every marker's
    // hit square so the mask never completes.
    m.push_back({"spa, 300-point brush moves",
                 [] {
                     director().runWithScene(ph1_SpaView::scene());
                     frames(90);
                     const spa::Vec2 item = spa::kShelfItems[0].position;
                     touch(eng::TouchPhase::Began, item.x, item.y);
                     frames(1);
                     touch(eng::TouchPhase::Moved, 300, 200);
                     return runningLayer<ph1_SpaView>() != nullptr;
                 },
                 [](int i) { touch(eng::TouchPhase::Moved, i % 2 ? 300.0f : 600.0f, 200); }, 30});
    // The purple mask completed over both faces, then the shower held over them.
    m.push_back({"spa, rinse",
                 [] {
                     director().runWithScene(ph1_SpaView::scene());
                     frames(90);
                     const spa::Vec2 item = spa::kShelfItems[0].position;
                     touch(eng::TouchPhase::Began, item.x, item.y);
                     frames(1);
                     for (size_t i = 0; i < 40; ++i) {
                         touch(eng::TouchPhase::Moved, spa::kMarkerHomes[i].x - 10, spa::kMarkerHomes[i].y - 90);
                         frames(1);
                     }
                     touch(eng::TouchPhase::Ended, 500, 100);
                     frames(80);
                     const spa::Vec2 shower = spa::kShelfItems[7].position;
                     touch(eng::TouchPhase::Began, shower.x, shower.y);
                     frames(1);
                     touch(eng::TouchPhase::Moved, 700, 560);
                     frames(62);  // rinsing starts a second after the first move
                     return runningLayer<ph1_SpaView>() != nullptr;
                 },
                 [](int i) { touch(eng::TouchPhase::Moved, 700.0f + static_cast<float>(i % 2), 560); }, 30});
    // The eye colour: four flights and two sparkle bursts a tap, a tap every
    // 45 frames (touches stay off for 0.7 s after one).
    m.push_back({"make-up, four flights with sparkles",
                 [] {
                     director().runWithScene(Ph2_MakeUpView::scene());
                     frames(180);  // the shelves are in, the intro voice is over
                     return runningLayer<Ph2_MakeUpView>() != nullptr;
                 },
                 [](int i) {
                     if (i % 45 != 0) return;
                     if (auto* v = runningLayer<Ph2_MakeUpView>()) tapAt(centreOf(v->preview(7)));
                 },
                 15});
    m.push_back({"dress-up, done show with confetti",
                 [] {
                     director().runWithScene(ph3_dressup::scene());
                     frames(180);
                     auto* v = runningLayer<ph3_dressup>();
                     if (!v) return false;
                     tapAt(centreOf(v->doneButton()));
                     return v->isDone();
                 },
                 [](int) {}, 40});
    return m;
}

struct Cost {
    std::vector<double> own, raster;
};

// Runs frames of a moment already set up; records frame `recordAt`.
Cost measure(const Moment& m, int n, eng::Renderer& renderer, std::vector<eng::RecordedRun>* record) {
    Cost c;
    for (int i = 0; i < n; ++i) {
        glFinish();
        if (record && i == std::min(m.recordAt, n - 1)) renderer.setRecorder(record);
        const double t0 = threadMs();
        m.input(i);
        director().mainLoop(kDt);
        renderer.flush();
        const double t1 = threadMs(), w1 = wallMs();
        glFinish();
        renderer.setRecorder(nullptr);
        c.own.push_back(t1 - t0);
        c.raster.push_back(wallMs() - w1);
    }
    return c;
}

// ----------------------------------------------------------------- [REPLAY]

// A recorded frame with the pictures' pixels read back from GL (premultiplied,
// rows in texture order), so every renderer draws the very same pixels.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};
struct Recorded {
    const char* name;
    std::vector<eng::RecordedRun> runs;
    std::vector<int> picture;  // per run: index into pictures, -1 for colour quads
    std::vector<Picture> pictures;
    size_t quads = 0;
};

Picture readBack(eng::Texture* t) {
    Picture p;
    p.w = t->pixelsWide();
    p.h = t->pixelsHigh();
    p.rgba.resize(static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->glName(), 0);
    glReadPixels(0, 0, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return p;
}

void collectPictures(Recorded& r) {
    std::vector<eng::Texture*> seen;
    for (const eng::RecordedRun& run : r.runs) {
        r.quads += run.quads.size();
        eng::Texture* t = run.texture.get();
        if (!t) {
            r.picture.push_back(-1);
            continue;
        }
        auto it = std::find(seen.begin(), seen.end(), t);
        if (it == seen.end()) {
            seen.push_back(t);
            r.pictures.push_back(readBack(t));
            it = seen.end() - 1;
        }
        r.picture.push_back(static_cast<int>(it - seen.begin()));
    }
}

void syncGL() {
    uint8_t px[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
}

// A renderer's go at drawing a recorded frame: `frame` submits, `finish`
// waits for the pixels (a one-pixel read-back).
struct Replayer {
    virtual ~Replayer() = default;
    virtual void load(const Recorded& r) = 0;
    virtual void frame(const Recorded& r) = 0;
    virtual void finish() = 0;
    virtual void activate() {}
    // Lets go of its GL context: the GL dispatch library refuses a GLX context
    // (SFML's) on a thread that still has an EGL one (SDL's) current, and back.
    virtual void deactivate() { SDL_GL_MakeCurrent(nullptr, nullptr); }
    // The last frame's pixels as a PNG (to look at what each one drew).
    virtual void shot(const std::string& file) { glShot(file); }
    static void glShot(const std::string& file) {
        std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4), rows(px.size());
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        const size_t stride = static_cast<size_t>(kW) * 4;
        for (int r = 0; r < kH; ++r) std::copy_n(px.data() + (kH - 1 - r) * stride, stride, rows.data() + r * stride);
        for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
        eng::writePngRGBA(file, rows.data(), kW, kH);
    }
};

struct EngineReplay : Replayer {
    eng::Renderer& renderer;
    eng::GLContext& ctx;
    EngineReplay(eng::Renderer& r, eng::GLContext& c) : renderer(r), ctx(c) {}
    void activate() override { ctx.makeCurrent(); }
    void load(const Recorded&) override {}
    void frame(const Recorded& r) override {
        renderer.beginFrame(kW, kH, eng::Size(kW, kH));
        for (const eng::RecordedRun& run : r.runs)
            renderer.drawQuads(run.texture.get(), run.blend, run.quads.data(), run.quads.size());
        renderer.endFrame();
    }
    void finish() override { syncGL(); }
};

// The baseline: one program, the frame's quads uploaded at once, a texture
// bind, a blend and a draw call for each run. Colour quads sample a white pixel.
struct HandReplay : Replayer {
    eng::GLContext& ctx;
    GLuint program = 0, vbo = 0, ibo = 0, white = 0;
    GLint proj = -1;
    std::vector<GLuint> textures;
    std::vector<eng::Quad> all;
    explicit HandReplay(eng::GLContext& c) : ctx(c) {
        program = handgl::spriteProgram(proj);
        GLuint b[2];
        glGenBuffers(2, b);
        vbo = b[0];
        ibo = b[1];
        std::vector<GLushort> idx(eng::Renderer::kMaxQuads * 6);
        for (size_t i = 0; i < eng::Renderer::kMaxQuads; ++i) {
            const auto q = static_cast<GLushort>(i * 4);
            const GLushort six[6] = {q, static_cast<GLushort>(q + 1), static_cast<GLushort>(q + 2),
                                     static_cast<GLushort>(q + 2), static_cast<GLushort>(q + 1), static_cast<GLushort>(q + 3)};
            std::memcpy(&idx[i * 6], six, sizeof six);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
        const uint8_t px[4] = {255, 255, 255, 255};
        white = makeTexture(1, 1, px);
    }
    ~HandReplay() override {
        ctx.makeCurrent();
        dropTextures();
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteProgram(program);
    }
    static GLuint makeTexture(int w, int h, const uint8_t* px) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return t;
    }
    void dropTextures() {
        if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        textures.clear();
    }
    void activate() override { ctx.makeCurrent(); }
    void load(const Recorded& r) override {
        dropTextures();
        for (const Picture& p : r.pictures) textures.push_back(makeTexture(p.w, p.h, p.rgba.data()));
        all.clear();
        for (const eng::RecordedRun& run : r.runs) all.insert(all.end(), run.quads.begin(), run.quads.end());
    }
    void frame(const Recorded& r) override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kW, kH);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glUniform4f(proj, 2.0f / kW, 2.0f / kH, -1, -1);
        glEnable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // The whole frame at once (a recorded frame is one renderer batch, so
        // it fits 16-bit indices), then a draw call per run.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(eng::Quad)), all.data(), GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(eng::Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(eng::Vertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(eng::Vertex), reinterpret_cast<void*>(16));
        size_t first = 0;
        for (size_t i = 0; i < r.runs.size(); ++i) {
            const eng::RecordedRun& run = r.runs[i];
            glBlendFunc(run.blend.src, run.blend.dst);
            glBindTexture(GL_TEXTURE_2D, r.picture[i] < 0 ? white : textures[static_cast<size_t>(r.picture[i])]);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads.size() * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(first * 6 * sizeof(GLushort)));
            first += run.quads.size();
        }
        glFlush();
    }
    void finish() override { syncGL(); }
};

// GL blend factors and what SDL and SFML call them.
struct BlendName {
    uint32_t gl;
    SDL_BlendFactor sdl;
#ifdef DZ_HAVE_SFML
    sf::BlendMode::Factor sfml;
#endif
};
#ifdef DZ_HAVE_SFML
#define DZ_SF(x) , sf::BlendMode::x
#else
#define DZ_SF(x)
#endif
const BlendName kBlendNames[] = {
    {GL_ZERO, SDL_BLENDFACTOR_ZERO DZ_SF(Zero)},
    {GL_ONE, SDL_BLENDFACTOR_ONE DZ_SF(One)},
    {GL_SRC_COLOR, SDL_BLENDFACTOR_SRC_COLOR DZ_SF(SrcColor)},
    {GL_ONE_MINUS_SRC_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR DZ_SF(OneMinusSrcColor)},
    {GL_SRC_ALPHA, SDL_BLENDFACTOR_SRC_ALPHA DZ_SF(SrcAlpha)},
    {GL_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA DZ_SF(OneMinusSrcAlpha)},
    {GL_DST_ALPHA, SDL_BLENDFACTOR_DST_ALPHA DZ_SF(DstAlpha)},
    {GL_ONE_MINUS_DST_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA DZ_SF(OneMinusDstAlpha)},
    {GL_DST_COLOR, SDL_BLENDFACTOR_DST_COLOR DZ_SF(DstColor)},
    {GL_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR DZ_SF(OneMinusDstColor)},
};
#undef DZ_SF
const BlendName& blendName(uint32_t gl) {
    for (const BlendName& b : kBlendNames)
        if (b.gl == gl) return b;
    return kBlendNames[1];
}

// SDL_Renderer on its GL ES 2 backend, in a hidden window of its own; each
// run is one SDL_RenderGeometry call (y turned down, as SDL's space runs).
struct SdlReplay : Replayer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;
    std::vector<std::vector<SDL_Vertex>> verts;  // per run
    std::vector<int> indices;
    std::string backend;
    bool open() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) return false;
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        backend = info.name;
        return true;
    }
    ~SdlReplay() override {
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    static SDL_BlendMode mode(const eng::BlendFunc& b) {
        const SDL_BlendFactor s = blendName(b.src).sdl, d = blendName(b.dst).sdl;
        return SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, s, d, SDL_BLENDOPERATION_ADD);
    }
    void load(const Recorded& r) override {
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        textures.clear();
        for (const Picture& p : r.pictures) {
            SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.w, p.h);
            SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.w * 4);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            textures.push_back(t);
        }
        verts.clear();
        size_t most = 0;
        for (const eng::RecordedRun& run : r.runs) most = std::max(most, run.quads.size());
        indices.clear();
        for (size_t i = 0; i < most; ++i) {
            const int b = static_cast<int>(i * 4);
            indices.insert(indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
        }
    }
    void frame(const Recorded& r) override {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        verts.resize(r.runs.size());
        for (size_t i = 0; i < r.runs.size(); ++i) {
            const eng::RecordedRun& run = r.runs[i];
            std::vector<SDL_Vertex>& v = verts[i];
            v.resize(run.quads.size() * 4);
            size_t k = 0;
            for (const eng::Quad& q : run.quads)
                for (const eng::Vertex* c : {&q.bl, &q.br, &q.tl, &q.tr})
                    v[k++] = {{c->x, kH - c->y}, {c->r, c->g, c->b, c->a}, {c->u, c->v}};
            SDL_Texture* t = r.picture[i] < 0 ? nullptr : textures[static_cast<size_t>(r.picture[i])];
            if (t) SDL_SetTextureBlendMode(t, mode(run.blend));
            else SDL_SetRenderDrawBlendMode(renderer, mode(run.blend));
            SDL_RenderGeometry(renderer, t, v.data(), static_cast<int>(v.size()), indices.data(),
                               static_cast<int>(run.quads.size() * 6));
        }
        SDL_RenderFlush(renderer);
    }
    void shot(const std::string& file) override {
        std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kW * 4);
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        eng::writePngRGBA(file, px.data(), kW, kH);
    }
    void finish() override {
        SDL_RenderPresent(renderer);
        SDL_Rect one{0, 0, 1, 1};
        uint8_t px[4];
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
    }
};

#ifdef DZ_HAVE_SFML
// SFML 2.5: an sf::RenderTexture of the frame's size; each run one
// sf::VertexArray of triangles drawn with its texture and blend mode.
struct SfmlReplay : Replayer {
    // setActive(false) on a render texture only unbinds its framebuffer and
    // leaves SFML's GLX context current; a context of our own, made current
    // and then let go, takes SFML's off the thread for real.
    std::unique_ptr<sf::Context> parking;
    sf::RenderTexture target;
    std::vector<std::unique_ptr<sf::Texture>> textures;
    std::vector<sf::VertexArray> arrays;
    bool open() {
        parking = std::make_unique<sf::Context>();
        return target.create(kW, kH);
    }
    void activate() override { (void)target.setActive(true); }
    void deactivate() override {
        (void)target.setActive(false);
        (void)parking->setActive(true);
        (void)parking->setActive(false);
    }
    void load(const Recorded& r) override {
        textures.clear();
        for (const Picture& p : r.pictures) {
            auto t = std::make_unique<sf::Texture>();
            if (t->create(static_cast<unsigned>(p.w), static_cast<unsigned>(p.h))) t->update(p.rgba.data());
            t->setSmooth(true);
            textures.push_back(std::move(t));
        }
    }
    void frame(const Recorded& r) override {
        target.clear(sf::Color::Black);
        arrays.resize(r.runs.size());
        for (size_t i = 0; i < r.runs.size(); ++i) {
            const eng::RecordedRun& run = r.runs[i];
            const sf::Texture* t = r.picture[i] < 0 ? nullptr : textures[static_cast<size_t>(r.picture[i])].get();
            const float tw = t ? static_cast<float>(t->getSize().x) : 1, th = t ? static_cast<float>(t->getSize().y) : 1;
            sf::VertexArray& a = arrays[i];
            a.setPrimitiveType(sf::Triangles);
            a.resize(run.quads.size() * 6);
            size_t k = 0;
            for (const eng::Quad& q : run.quads)
                for (const eng::Vertex* c : {&q.bl, &q.br, &q.tl, &q.tl, &q.br, &q.tr})
                    a[k++] = sf::Vertex({c->x, kH - c->y}, sf::Color(c->r, c->g, c->b, c->a), {c->u * tw, c->v * th});
            sf::RenderStates states;
            states.texture = t;
            const sf::BlendMode::Factor s = blendName(run.blend.src).sfml, d = blendName(run.blend.dst).sfml;
            states.blendMode = sf::BlendMode(s, d);
            target.draw(a, states);
        }
        glFlush();
    }
    void finish() override {
        target.display();
        syncGL();
    }
    void shot(const std::string& file) override { (void)target.getTexture().copyToImage().saveToFile(file); }
};
#endif

// Own: this thread's CPU time for submitting; whole: wall time until the pixels are done.
struct ReplayCost {
    std::vector<double> own, whole;
};

void replay(std::vector<Recorded>& frames, eng::GLContext& ctx, eng::Renderer& renderer, int n) {
    EngineReplay engine(renderer, ctx);
    HandReplay hand(ctx);
    SdlReplay sdl;
    const bool haveSdl = sdl.open();
    std::string sfmlWhy;
    std::unique_ptr<Replayer> sfml;
#ifdef DZ_HAVE_SFML
    if (!std::getenv("DISPLAY")) {
        sfmlWhy = "no X display: SFML 2.5 makes its GL contexts through GLX only (run under xvfb-run)";
    } else {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        auto s = std::make_unique<SfmlReplay>();
        const bool opened = s->open();
        s->deactivate();
        if (opened) sfml = std::move(s);
        else sfmlWhy = "sf::RenderTexture::create failed";
    }
#else
    sfmlWhy = "built without SFML (libsfml-dev not found)";
#endif
    ctx.makeCurrent();
    struct Entry {
        const char* name;
        Replayer* r;
    };
    std::vector<Entry> who = {{"hand-written GL ES 2", &hand}, {"our renderer", &engine}};
    if (haveSdl) who.push_back({"SDL_Renderer", &sdl});
    if (sfml) who.push_back({"SFML 2.5", sfml.get()});

    std::fprintf(gOut, "\nThe same frames drawn again (one recorded frame of each moment), %d frames each, in turns of 5\n", n);
    std::fprintf(gOut, "  own = CPU time of this thread submitting; whole = wall time until the pixels are done\n");
    if (haveSdl) std::fprintf(gOut, "  SDL_Renderer backend: %s\n", sdl.backend.c_str());
    if (!sfml) std::fprintf(gOut, "  SFML 2.5: not measured: %s\n", sfmlWhy.c_str());
    std::fprintf(gOut, "  %-44s %-22s %6s %9s %9s %9s %9s\n", "frame", "renderer", "quads", "own ms", "x hand", "whole ms",
                "x hand");
    for (Recorded& f : frames) {
        for (Entry& e : who) {
            e.r->activate();
            e.r->load(f);
            e.r->deactivate();
        }
        std::vector<ReplayCost> cost(who.size());
        constexpr int kTurn = 5;
        for (int b = 0; b < std::max(1, n / kTurn); ++b)
            for (size_t k = 0; k < who.size(); ++k) {
                const size_t w = (k + static_cast<size_t>(b)) % who.size();  // who goes first changes each turn
                who[w].r->activate();
                who[w].r->frame(f);
                who[w].r->finish();  // settle after switching
                for (int i = 0; i < kTurn; ++i) {
                    const double t0 = threadMs(), w0 = wallMs();
                    who[w].r->frame(f);
                    const double t1 = threadMs();
                    who[w].r->finish();
                    cost[w].own.push_back(t1 - t0);
                    cost[w].whole.push_back(wallMs() - w0);
                }
                who[w].r->deactivate();
            }
        if (const char* dir = std::getenv("BENCH_SHOTS")) {
            for (size_t w = 0; w < who.size(); ++w) {
                who[w].r->activate();
                who[w].r->frame(f);
                who[w].r->finish();
                std::string file = std::string(dir) + "/" + f.name + " - " + who[w].name + ".png";
                std::replace(file.begin() + static_cast<std::ptrdiff_t>(std::strlen(dir)) + 1, file.end(), ',', ' ');
                who[w].r->shot(file);
                who[w].r->deactivate();
            }
        }
        const double handOwn = median(cost[0].own), handWhole = median(cost[0].whole);
        for (size_t w = 0; w < who.size(); ++w) {
            const double own = median(cost[w].own), whole = median(cost[w].whole);
            std::fprintf(gOut, "  %-44s %-22s %6zu %9.3f %9.2f %9.3f %9.2f\n", w == 0 ? f.name : "", who[w].name, f.quads, own,
                        own / handOwn, whole, whole / handWhole);
        }
    }
    SDL_GL_MakeCurrent(nullptr, nullptr);
    sfml.reset();
    ctx.makeCurrent();
}

// ----------------------------------------------------------------- [MEMORY]

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// The child's side: one moment (or none: -1) in this process, then one line
// "<VmHWM kB> <texture bytes>" on standard output.
int memoryChild(const char* resources, int which, int n, const std::string& data) {
    gamebench::Stage stage;
    if (!stage.open(resources)) return 1;
    size_t texBytes = 0;
    if (which >= 0) {
        std::vector<Moment> all = moments();
        const Moment& m = all.at(static_cast<size_t>(which));
        if (!m.setUp()) return 1;
        for (int i = 0; i < n; ++i) {
            m.input(i);
            director().mainLoop(kDt);
            glFinish();  // as a swap would: the frame is done before the next starts
        }
        glFinish();
        texBytes = eng::TextureCache::instance().bytes();
    }
    std::fprintf(gOut, "%ld %zu\n", statusKb("VmHWM:"), texBytes);
    std::fflush(gOut);
    std::filesystem::remove_all(data);
    std::_Exit(0);  // the figures are out; skip tearing the stage down
}

// Runs `argv` to its end; its standard output, or empty when it failed.
std::string runChild(const std::vector<std::string>& args, double* wallMsOut = nullptr, const char* env = nullptr) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return {};
    const double w0 = wallMs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], 1);
        close(pipeFd[0]);
        close(pipeFd[1]);
        if (env) putenv(const_cast<char*>(env));
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFd[1]);
    std::string out;
    char buf[4096];
    for (ssize_t got; (got = read(pipeFd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(got));
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (wallMsOut) *wallMsOut = wallMs() - w0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

void memoryTable(const std::vector<Moment>& all, const char* resources, int n) {
    std::fprintf(gOut, "\nPeak memory (VmHWM), each moment in a process of its own, %d frames after setting up\n", n);
    std::fprintf(gOut, "  threaded: the rasteriser as the game runs it here (llvmpipe's threads, which keep their\n"
                       "  binning memory); inline: LP_NUM_THREADS=0, the rasteriser on the game's thread, keeping none.\n"
                       "  own = inline - the stage alone - textures (the game's own memory besides its pictures)\n");
    std::fprintf(gOut, "  %-44s %9s %9s %9s %9s %15s\n", "moment", "threaded", "inline", "textures", "own", "goal own < 64");
    const std::string self = "/proc/self/exe";
    auto one = [&](int which, const char* env, long* kb, size_t* tex) {
        const std::string out = runChild({self, "--memory", std::to_string(which), resources, std::to_string(n)}, nullptr, env);
        return std::sscanf(out.c_str(), "%ld %zu", kb, tex) == 2;
    };
    static char inlineRaster[] = "LP_NUM_THREADS=0";
    long baseKb = 0, baseInlineKb = 0;
    size_t none = 0;
    if (!one(-1, nullptr, &baseKb, &none) || !one(-1, inlineRaster, &baseInlineKb, &none)) {
        std::fprintf(gOut, "  the stage alone could not be measured\n");
        return;
    }
    std::fprintf(gOut, "  %-44s %8.1fM %8.1fM %9s %9s %15s\n", "(the stage alone: GL context, no scene)", baseKb / 1024.0,
                 baseInlineKb / 1024.0, "-", "-", "-");
    for (size_t i = 0; i < all.size(); ++i) {
        long kb = 0, inlineKb = 0;
        size_t tex = 0;
        if (!one(static_cast<int>(i), nullptr, &kb, &tex) || !one(static_cast<int>(i), inlineRaster, &inlineKb, &tex)) {
            std::fprintf(gOut, "  %-44s failed\n", all[i].name);
            continue;
        }
        const double texMb = static_cast<double>(tex) / (1024.0 * 1024.0), own = (inlineKb - baseInlineKb) / 1024.0 - texMb;
        std::fprintf(gOut, "  %-44s %8.1fM %8.1fM %8.1fM %8.1fM %15s\n", all[i].name, kb / 1024.0, inlineKb / 1024.0, texMb,
                     own, own < 64 ? "met" : "NOT met");
    }
}

// ------------------------------------------------------------------- [COLD]

void coldStart(const char* game, const char* resources, int runs) {
    std::fprintf(gOut, "\nCold start: exec of the game to its exit after the first main-screen frames, 2 cores, %d runs\n",
                runs);
    const std::string dir = "/tmp/bench-scenes-cold-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::vector<double> walls;
    int reached = 0;
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove(dir + "/Settings.plist");  // a first start every time
        const std::string trace = dir + "/trace.jsonl";
        double ms = 0;
        const std::string out = runChild({"taskset", "-c", "0,1", game, "--headless", "--draw-every-frame", "--until", "0.55", "--trace", trace,
                                          "--data-dir", dir, "--resources", resources, "--analytics-endpoint",
                                          "http://127.0.0.1:9"},
                                         &ms);
        std::ifstream in(trace);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("\"name\":\"MainScreen\"") != std::string::npos) {
            ++reached;
            walls.push_back(ms);
        }
    }
    std::filesystem::remove_all(dir);
    if (walls.empty()) {
        std::fprintf(gOut, "  the main screen was never reached (%s)\n", game);
        return;
    }
    const double med = median(walls);
    std::fprintf(gOut, "  median %.0f ms (min %.0f, max %.0f; %d of %d reached MainScreen); goal < 1000 ms: %s\n", med,
                *std::min_element(walls.begin(), walls.end()), maximum(walls), reached, runs,
                med < 1000 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    keepStdoutForTables();
    const int n = argc > 1 ? std::max(60, std::atoi(argv[1])) : 240;
    const int replayFrames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 60;
    const int coldRuns = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    const char* resources = DZ_RESOURCES_DIR;

    // Stored settings go to a folder of the benchmark's own.
    const std::string data = "/tmp/bench-scenes-data-" + std::to_string(getpid());
    std::filesystem::create_directories(data);
    eng::platform().dataDir = data;
    eng::Settings::instance().setFilePath(data + "/Settings.plist");
    registerGameScenes();
    if (argc >= 5 && std::strcmp(argv[1], "--memory") == 0) {
        const int rc = memoryChild(argv[3], std::atoi(argv[2]), std::atoi(argv[4]), data);
        std::filesystem::remove_all(data);
        return rc;
    }
    const std::vector<Moment> all = moments();

    gamebench::Stage stage;
    if (!stage.open(resources)) return 1;
    std::fprintf(gOut, "Scenes benchmark, %dx%d offscreen; GL: %s; %d frames a moment\n", kW, kH,
                stage.context->versionString().c_str(), n);
    std::fprintf(gOut, "  own = the game's CPU time on its thread (update, building and submitting the draw);\n"
                "  rasteriser = glFinish afterwards (the software rasteriser's threads); medians, %% of 16.7 ms\n");
    std::fprintf(gOut, "  %-44s %9s %7s %9s %9s %7s %6s  %s\n", "moment", "own ms", "%", "max ms", "raster ms", "%", "calls",
                "goal own < 25 %");
    std::vector<Recorded> recorded;
    for (const Moment& m : all) {
        Recorded rec{m.name, {}, {}, {}, 0};
        if (!m.setUp()) {
            std::fprintf(gOut, "  %-44s could not be set up\n", m.name);
            continue;
        }
        const Cost c = measure(m, n, stage.renderer, &rec.runs);
        const double own = median(c.own), raster = median(c.raster);
        std::fprintf(gOut, "  %-44s %9.3f %6.1f%% %9.3f %9.3f %6.1f%% %6u  %s\n", m.name, own, 100 * own / kFrameMs,
                    maximum(c.own), raster, 100 * raster / kFrameMs, stage.renderer.lastFrameDrawCalls(),
                    100 * own / kFrameMs < 25 ? "met" : "NOT met");
        collectPictures(rec);
        recorded.push_back(std::move(rec));
        touch(eng::TouchPhase::Cancelled, 0, 0);
    }
    director().reset();
    eng::ReleasePool::instance().drain();

    replay(recorded, *stage.context, stage.renderer, replayFrames);
    recorded.clear();

    memoryTable(all, resources, n);
    coldStart(DZ_GAME_EXE, resources, coldRuns);

    director().setRenderer(nullptr);
    eng::ReleasePool::instance().drain();
    eng::audio().shutdown();
    eng::flushLog();
    std::filesystem::remove_all(data);
    std::fflush(gOut);
    return 0;
}
