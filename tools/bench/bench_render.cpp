// Rendering benchmark: 2,000 sprites (rotated, scaled, tinted, from 8
// pictures) drawn every frame offscreen, in one run, three ways:
//   - through our engine (a scene of sprites, the director's frame loop),
//   - through SDL2's own SDL_Renderer on its GL ES 2 backend,
//   - through a minimal hand-written GL ES 2 loop drawing the same quads.
// Then the cost of one engine frame without drawing for 10,000 nodes that
// each run one action.
//
// Every frame ends with a one-pixel read-back, so each frame's GPU work is
// finished inside the frame that asked for it. Run with
// SDL_VIDEODRIVER=offscreen for the headless numbers.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HandProgram.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using Clock = std::chrono::steady_clock;

// The surface size in pixels and the engine's design size too, so one point is one pixel in all
// three runs.
constexpr int kW = 1024, kH = 768;
constexpr int kSprites = 2000, kPictures = 8;
// runScenario sets this before any setUp. makePicture sizes the textures by it, and the
// hand-written and SDL frames size their quads by it, so it must not change while those runs are
// alive.
int kPictureSize = 32;  // points; the second argument changes it
constexpr int kNodes = 10000;
constexpr float kDt = 1.0f / 60.0f;

// x and y are the sprite's centre with y running up, rotation is in degrees clockwise, and spin is
// in degrees a second. Each run keeps its own copy, because drawing a frame advances the rotation.
struct SpriteSpec {
    int picture;
    float x, y, scale, rotation, spin;
    uint8_t r, g, b;
};

// A soft round blob in one colour per picture, straight alpha.
eng::Image makePicture(int i) {
    static const uint8_t colors[kPictures][3] = {{255, 120, 170}, {190, 150, 255}, {120, 230, 190}, {120, 190, 255},
                                                 {255, 230, 120}, {255, 140, 110}, {240, 240, 240}, {150, 220, 120}};
    eng::Image img;
    img.width = img.height = kPictureSize;
    img.rgba.resize(kPictureSize * kPictureSize * 4);
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x) {
            // The half pixel samples each pixel at its centre, which keeps the blob symmetric for
            // even and odd sizes.
            float dx = (x + 0.5f) / kPictureSize - 0.5f, dy = (y + 0.5f) / kPictureSize - 0.5f;
            // The distance is 0 at the centre, 1 at the middle of an edge and about 1.41 in a
            // corner.
            float d = std::sqrt(dx * dx + dy * dy) * 2;
            // Opaque out to a distance of 0.75, then a straight fall to nothing at 1. At 0.875
            // this gives 0.5, stored as 127; the clamp takes care of the negative values in the
            // corners.
            float a = std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f);
            uint8_t* p = &img.rgba[(y * kPictureSize + x) * 4];
            p[0] = colors[i][0];
            p[1] = colors[i][1];
            p[2] = colors[i][2];
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return img;
}

std::vector<SpriteSpec> makeSprites() {
    eng::Random& rnd = eng::Random::instance();
    // Seeding on every call gives each size and repeat the same sprites, so their times can be
    // compared. Adding or reordering the random draws below changes the whole scene.
    rnd.seed(2024);
    std::vector<SpriteSpec> v;
    v.reserve(kSprites);
    // Grouped by picture, as a scene usually is (one layer or batch per kind).
    for (int i = 0; i < kSprites; ++i) {
        SpriteSpec s;
        // Integer division gives equal runs in ascending order: sprites 0 to 249 get picture 0,
        // 250 to 499 picture 1, and so on up to 7. HandRun::setUp relies on this order to find its
        // batches.
        s.picture = i * kPictures / kSprites;
        s.x = static_cast<float>(rnd.fraction() * kW);
        s.y = static_cast<float>(rnd.fraction() * kH);
        s.scale = 0.5f + static_cast<float>(rnd.fraction());
        s.rotation = static_cast<float>(rnd.fraction() * 360);
        s.spin = static_cast<float>(rnd.fraction() * 180 - 90);
        s.r = static_cast<uint8_t>(128 + rnd.next() % 128);
        s.g = static_cast<uint8_t>(128 + rnd.next() % 128);
        s.b = static_cast<uint8_t>(128 + rnd.next() % 128);
        v.push_back(s);
    }
    return v;
}

// One line of the results table. The times are medians over the blocks runScenario measures, and
// drawCalls is filled in for the engine alone.
struct Result {
    const char* name;
    double msPerFrame = 0;
    double ownMs = 0;  // this thread's CPU time a frame: the per-sprite work, without the rasteriser's threads
    int frames = 0;
    unsigned drawCalls = 0;
};

// This clock stands still while the thread sleeps or waits, so the difference between two readings
// is the work done and not the time passed.
double threadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The average over the frames drawn since t0; frames must be above zero.
double msSince(Clock::time_point t0, int frames) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
}

// glReadPixels has to hand back finished pixels, so the call blocks until earlier drawing is done,
// while a single pixel keeps the copying cheap. The context being measured must be current.
void syncGL() {
    uint8_t px[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
}

// ------------------------------------------------------------- our engine

struct EngineRun {
    // The director is given a plain pointer to this member, so the object must not move or go away
    // before the destructor has detached it.
    eng::Renderer renderer;
    eng::Scene* scene = nullptr;
    // Index for index with specs, which is how frame() pairs them. These are borrowed pointers,
    // good while the scene lives.
    std::vector<eng::Sprite*> sprites;
    std::vector<SpriteSpec> specs;

    // Needs a current GL context, since it creates textures and starts the renderer.
    void setUp(const std::vector<SpriteSpec>& s) {
        specs = s;
        std::vector<eng::Texture*> tex;
        for (int i = 0; i < kPictures; ++i) {
            eng::Texture* t = eng::Texture::createWithImage(makePicture(i), "bench" + std::to_string(i));
            // Holds the autoreleased texture until the sprites have taken it; the matching release
            // is at the end of this method.
            t->retain();
            tex.push_back(t);
        }
        renderer.init();
        eng::Director& d = eng::Director::instance();
        d.setDesignSize(eng::Size(kW, kH));
        d.setFramePixels(kW, kH);
        d.setRenderer(&renderer);
        scene = eng::Scene::create();
        for (const SpriteSpec& sp : specs) {
            eng::Sprite* spr = eng::Sprite::createWithTexture(tex[static_cast<size_t>(sp.picture)]);
            spr->setPosition(sp.x, sp.y);
            spr->setScale(sp.scale);
            spr->setRotation(sp.rotation);
            spr->setColor({sp.r, sp.g, sp.b});
            scene->addChild(spr);
            sprites.push_back(spr);
        }
        d.runWithScene(scene);
        for (eng::Texture* t : tex) t->release();  // the sprites hold them
    }
    // The scene goes first, then the director forgets the renderer before that member is
    // destroyed, and draining the pool frees what was only waiting for its autorelease.
    ~EngineRun() {
        eng::Director::instance().reset();
        eng::Director::instance().setRenderer(nullptr);
        eng::ReleasePool::instance().drain();
    }
    // Turning each sprite every frame means no transform can be reused from the frame before. The
    // step is fixed rather than measured: a spin of 90 degrees a second adds 1.5 degrees a frame,
    // however slow the machine is.
    void frame(eng::GLContext& ctx) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            specs[i].rotation += specs[i].spin * kDt;
            sprites[i]->setRotation(specs[i].rotation);
        }
        eng::Director::instance().mainLoop(kDt);
        ctx.swap();
        syncGL();
    }
};

// ------------------------------------------------------ hand-written GL ES

struct HandRun {
    GLuint program = 0, vbo = 0, ibo = 0;
    GLint projLoc = -1;
    GLuint textures[kPictures] = {};
    std::vector<SpriteSpec> specs;
    // The vertex as the GPU reads it, 20 bytes: position at 0, texture coordinates at 8, colour at
    // 16. The offsets in frame() must follow any change here.
    struct V {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    std::vector<V> verts;
    // Sprites of picture p run from entry p up to, but not including, entry p + 1. The extra last
    // entry closes the final picture's range.
    int firstOfPicture[kPictures + 1] = {};

    void setUp(const std::vector<SpriteSpec>& s) {
        specs = s;
        program = handgl::spriteProgram(projLoc);
        for (int i = 0; i < kPictures; ++i) {
            eng::Image img = makePicture(i);
            // The blend function in frame() adds the source colour as it is, so the colour must
            // already be multiplied by its alpha; otherwise the transparent corners would show as
            // coloured squares.
            eng::premultiplyAlpha(img);
            glGenTextures(1, &textures[i]);
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            // The default minifying filter expects mipmaps. None are uploaded, so without this
            // line the texture would be incomplete and sample as black.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // GL ES 2 samples a texture whose sides are not powers of two only when it is clamped,
            // and the command line may ask for a size such as 50.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        }
        std::vector<GLushort> idx(kSprites * 6);
        for (int i = 0; i < kSprites; ++i) {
            // The highest index is 2000 * 4 - 1 = 7999, well within 16 bits. Beyond 16384 sprites
            // the indices would wrap.
            GLushort b = static_cast<GLushort>(i * 4);
            // Two triangles share the diagonal between corners 1 and 2. Sprite 3 starts at vertex
            // 12 and gets 12, 13, 14 and 14, 13, 15.
            GLushort q[6] = {b, static_cast<GLushort>(b + 1), static_cast<GLushort>(b + 2),
                             static_cast<GLushort>(b + 2), static_cast<GLushort>(b + 1), static_cast<GLushort>(b + 3)};
            std::memcpy(&idx[i * 6], q, sizeof q);
        }
        GLuint bufs[2];
        glGenBuffers(2, bufs);
        vbo = bufs[0];
        ibo = bufs[1];
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
        verts.resize(kSprites * 4);
        // i carries on from one picture to the next, so a single pass finds every boundary: 0,
        // 250, 500 and so on to 2000. This works because the sprites are sorted by picture.
        for (int p = 0, i = 0; p <= kPictures; ++p) {
            while (i < kSprites && specs[static_cast<size_t>(i)].picture < p) ++i;
            firstOfPicture[p] = i;
        }
    }
    // The context that made these objects must be current here. Names still 0 are ignored by the
    // delete calls.
    ~HandRun() {
        glDeleteTextures(kPictures, textures);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteProgram(program);
    }
    void frame(eng::GLContext& ctx) {
        // The engine draws in the same context between this run's turns, so the state this loop
        // depends on is set again every frame.
        glViewport(0, 0, kW, kH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const float h = kPictureSize * 0.5f;
        for (size_t i = 0; i < specs.size(); ++i) {
            SpriteSpec& s = specs[i];
            s.rotation += s.spin * kDt;
            // Folding the scale into the sine and cosine once per sprite spares each of the four
            // corners a further multiplication.
            float rad = s.rotation * 3.14159265f / 180.0f, cs = std::cos(rad) * s.scale, sn = std::sin(rad) * s.scale;
            // Clockwise rotation in a y-up space: x' = cos·x + sin·y, y' = −sin·x + cos·y.
            auto put = [&](V& v, float x, float y, float u, float tv) {
                // At 90 degrees and scale 1, cs is 0 and sn is 1, so the corner (16, 16) lands at
                // (16, -16): top right turns to bottom right. Alpha stays at 255, so the tint
                // leaves the premultiplied picture valid.
                v = {s.x + cs * x + sn * y, s.y - sn * x + cs * y, u, tv, s.r, s.g, s.b, 255};
            };
            V* q = &verts[i * 4];
            // Corners go bottom left, bottom right, top left, top right, as the index buffer
            // expects. The image's first row has texture coordinate 0 and belongs at the top,
            // hence 1 at the bottom.
            put(q[0], -h, -h, 0, 1);
            put(q[1], h, -h, 1, 1);
            put(q[2], -h, h, 0, 0);
            put(q[3], h, h, 1, 0);
        }
        glUseProgram(program);
        // Maps points to clip space: x = 0 becomes -1, 512 becomes 0 and 1024 becomes 1. The
        // height works the same way, with y up.
        glUniform4f(projLoc, 2.0f / kW, 2.0f / kH, -1, -1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Replacing the whole buffer lets the driver supply new storage instead of waiting for a
        // draw that still reads the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // With a vertex buffer bound, the last argument is a byte offset into it and not an
        // address.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(16));
        glActiveTexture(GL_TEXTURE0);
        for (int p = 0; p < kPictures; ++p) {
            int first = firstOfPicture[p], count = firstOfPicture[p + 1] - first;
            if (count <= 0) continue;
            glBindTexture(GL_TEXTURE_2D, textures[p]);
            // The offset is in bytes, six 16-bit indices a sprite: picture 1 starts at sprite 250,
            // so at 250 * 6 * 2 = 3000.
            glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 6 * sizeof(GLushort)));
        }
        ctx.swap();
        syncGL();
    }
};

// ------------------------------------------------------------ SDL_Renderer

struct SdlRun {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* textures[kPictures] = {};
    std::vector<SpriteSpec> specs;
    std::string backend;

    // Returns false at the first step that fails, leaving the reason in SDL_GetError. What was
    // already made is freed by the destructor.
    bool setUp(const std::vector<SpriteSpec>& s) {
        specs = s;
        // SDL reads these hints while it creates the renderer, so they have to be set before that.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) return false;
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        backend = info.name;
        for (int i = 0; i < kPictures; ++i) {
            // The picture keeps its straight alpha here, unlike in HandRun, because SDL's blend
            // mode multiplies by the alpha itself.
            eng::Image img = makePicture(i);
            // The surface borrows the image's pixels without copying them, so img must outlive it.
            // Creating the texture makes the copy, after which both can go.
            SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32,
                                                                   img.width * 4, SDL_PIXELFORMAT_RGBA32);
            textures[i] = SDL_CreateTextureFromSurface(renderer, surf);
            SDL_FreeSurface(surf);
            SDL_SetTextureBlendMode(textures[i], SDL_BLENDMODE_BLEND);
            // Rotated and scaled sprites want linear filtering, as the other two use.
            SDL_SetTextureScaleMode(textures[i], SDL_ScaleModeLinear);
        }
        return true;
    }
    void frame() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (SpriteSpec& s : specs) {
            s.rotation += s.spin * kDt;
            SDL_Texture* t = textures[s.picture];
            // The tint is a property of the texture, which 250 sprites share, so it has to be set
            // again before each copy.
            SDL_SetTextureColorMod(t, s.r, s.g, s.b);
            float w = kPictureSize * s.scale;
            // The rectangle is given by its top left corner: a centre at y = 700 becomes 68 from
            // the top, less half the width. SDL also turns clockwise for positive angles, so the
            // rotation passes through unchanged.
            SDL_FRect dst{s.x - w / 2, (kH - s.y) - w / 2, w, w};  // SDL's y runs down
            SDL_RenderCopyExF(renderer, t, nullptr, &dst, s.rotation, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        SDL_Rect one{0, 0, 1, 1};
        uint8_t px[4];
        // Does the job of syncGL for this run, through SDL so that its queued commands are carried
        // out first. The pitch of 4 is one RGBA pixel.
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
    }
    // Textures belong to the renderer and the renderer to the window, so they go in that order.
    // The null checks cover a setUp that stopped early.
    ~SdlRun() {
        for (SDL_Texture* t : textures)
            if (t) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// A rotation action of the bench's own, so the node cost does not depend on
// which engine actions exist.
class Spin : public eng::ActionInterval {
public:
    // The result is autoreleased, so a caller that wants to keep it must retain it.
    static Spin* create(float duration, float degrees) {
        Spin* s = new Spin();
        s->initWithDuration(duration);
        s->degrees_ = degrees;
        s->autorelease();
        return s;
    }
    void startWithTarget(eng::Node* t) override {
        ActionInterval::startWithTarget(t);
        // Taken when the action starts and not when it is created, so the turn begins from
        // whatever angle the node has then.
        start_ = t->getRotation();
    }
    // Works from the starting angle each time instead of adding to the last one, so rounding
    // errors do not build up.
    void update(float t) override { target_->setRotation(start_ + degrees_ * t); }

private:
    float degrees_ = 0, start_ = 0;
};

// Without a renderer the loop's cost is the scene and action work alone. It resets the shared
// director before and after, so no EngineRun may be in use at the time.
double nodeFrameCost(int frames) {
    eng::Director& d = eng::Director::instance();
    d.setRenderer(nullptr);
    d.reset();
    eng::Scene* scene = eng::Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        eng::Node* n = eng::Node::create();
        // Lays the nodes out in rows of 100: node 250 goes to column 50 of row 2, at (500, 14).
        n->setPosition(static_cast<float>(i % 100) * 10, static_cast<float>(i / 100) * 7);
        // Long enough never to finish inside the measurement.
        n->runAction(Spin::create(1000.0f, 360.0f));
        scene->addChild(n);
    }
    d.runWithScene(scene);
    // Ten untimed frames keep first-frame costs out of the average.
    for (int i = 0; i < 10; ++i) d.mainLoop(kDt);
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) d.mainLoop(kDt);
    double ms = msSince(t0, frames);
    d.reset();
    return ms;
}

// One size of sprite: all three implementations set up fresh, timed in turns.
// Returns the engine's frame time over the hand-written loop's.
double runScenario(eng::GLContext& ctx, int pictureSize, int frames) {
    kPictureSize = pictureSize;
    const std::vector<SpriteSpec> specs = makeSprites();
    ctx.makeCurrent();
    // Held by pointer so that each run can be destroyed at a chosen moment, with the right context
    // current, at the end of this function.
    auto engine = std::make_unique<EngineRun>();
    engine->setUp(specs);
    auto hand = std::make_unique<HandRun>();
    hand->setUp(specs);
    auto sdl = std::make_unique<SdlRun>();
    bool haveSdl = sdl->setUp(specs);
    if (!haveSdl) std::fprintf(stderr, "SDL_Renderer not available: %s\n", SDL_GetError());

    Result rEngine{"our engine"}, rHand{"hand-written GL ES 2"}, rSdl{"SDL_Renderer"};
    // The three take turns in blocks of a few frames, so that whatever else
    // the machine is doing hits all of them alike; the median block counts.
    constexpr int kBlock = 10;
    // The frame count is rounded down to whole blocks but never below five: 605 frames give 60
    // blocks, 10 frames still give 5. The report prints the number really timed.
    const int blocks = std::max(5, frames / kBlock);
    std::vector<double> tEngine, tHand, tSdl, cEngine, cHand, cSdl;
    // Records one average per block in both lists, wall time in out and this thread's CPU time in
    // cpu. Swap and read-back happen inside oneFrame, so they count too.
    auto timeBlock = [&](std::vector<double>& out, std::vector<double>& cpu, auto&& oneFrame) {
        oneFrame();  // settle after switching
        auto t0 = Clock::now();
        const double c0 = threadMs();
        for (int i = 0; i < kBlock; ++i) oneFrame();
        cpu.push_back((threadMs() - c0) / kBlock);
        out.push_back(msSince(t0, kBlock));
    };
    for (int b = 0; b < blocks; ++b) {
        // Who goes first changes every block, so no one always follows a context switch.
        for (int k = 0; k < 3; ++k) {
            // Block 0 runs engine, hand, SDL; block 1 hand, SDL, engine; block 2 SDL, engine,
            // hand; then the cycle repeats.
            switch ((b + k) % 3) {
                case 0:
                    ctx.makeCurrent();
                    timeBlock(tEngine, cEngine, [&] { engine->frame(ctx); });
                    break;
                case 1:
                    ctx.makeCurrent();
                    timeBlock(tHand, cHand, [&] { hand->frame(ctx); });
                    break;
                default:
                    // SDL makes its own context current when it draws, which is why the other two
                    // cases must take theirs back first.
                    if (haveSdl) timeBlock(tSdl, cSdl, [&] { sdl->frame(); });
            }
        }
    }
    // Sorts a copy. For an even count it takes the upper of the two middle values, so 60 blocks
    // yield the 31st smallest; an empty list, as when SDL is missing, yields 0.
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    rEngine.msPerFrame = median(tEngine);
    rHand.msPerFrame = median(tHand);
    rSdl.msPerFrame = median(tSdl);
    rEngine.ownMs = median(cEngine);
    rHand.ownMs = median(cHand);
    rSdl.ownMs = median(cSdl);
    rEngine.drawCalls = engine->renderer.lastFrameDrawCalls();
    ctx.makeCurrent();

    std::printf("%d sprites, %d pictures of %dx%d points, rotated, scaled 0.5-1.5, tinted; %d frames each, in turns of %d "
                "(median turn)\n",
                kSprites, kPictures, pictureSize, pictureSize, blocks * kBlock, kBlock);
    std::printf("  %-22s %10s %10s %11s %22s %12s %12s\n", "implementation", "ms/frame", "fps", "draw calls",
                "frame time / hand GL", "own CPU ms", "own / hand");
    auto row = [&](const Result& r, const std::string& calls) {
        std::printf("  %-22s %10.3f %10.1f %11s %22.3f %12.3f %12.3f\n", r.name, r.msPerFrame, 1000.0 / r.msPerFrame,
                    calls.c_str(), r.msPerFrame / rHand.msPerFrame, r.ownMs, r.ownMs / rHand.ownMs);
    };
    // The hand-written loop issues one draw call per picture, and every picture has sprites, so
    // its count is known without measuring.
    row(rHand, std::to_string(kPictures));
    row(rEngine, std::to_string(rEngine.drawCalls));
    if (haveSdl) row(rSdl, "n/a");
    double vsHand = rEngine.msPerFrame / rHand.msPerFrame;
    std::printf("  engine / hand-written frame time: %.3f (goal <= 1.05: %s)\n", vsHand, vsHand <= 1.05 ? "met" : "NOT met");
    if (haveSdl) {
        double vsSdl = rEngine.msPerFrame / rSdl.msPerFrame;
        std::printf("  engine / SDL_Renderer frame time: %.3f (goal < 1: %s)\n", vsSdl, vsSdl < 1 ? "met" : "NOT met");
    }
    std::printf("\n");
    // Our context current again before the engine's GL objects go.
    sdl.reset();
    ctx.makeCurrent();
    hand.reset();
    engine.reset();
    return vsHand;
}

}  // namespace

int main(int argc, char** argv) {
    // bench_render [frames] [repeats] [sprite size in points ...]
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    // Text that is not a number reads as 0 and is lifted to the lower bound, here a single repeat.
    const int repeats = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 50) : 3;
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) sizes.push_back(std::clamp(std::atoi(argv[i]), 2, 256));
    if (sizes.empty()) sizes = {32, 4};  // picture-sized sprites; tiny ones show the per-sprite cost
    eng::setLogToStderr(true);

    eng::GLContext::Options opts;
    opts.width = kW;
    opts.height = kH;
    opts.headless = true;
    opts.vsync = false;
    auto ctx = eng::GLContext::create(opts);
    if (!ctx) {
        std::fprintf(stderr, "no GL ES context (try SDL_VIDEODRIVER=offscreen)\n");
        eng::flushLog();
        return 1;
    }
    std::printf("Rendering benchmark, %dx%d offscreen; GL: %s; %d repeats of every size, sizes taking turns\n\n", kW, kH,
                ctx->versionString().c_str(), repeats);
    std::vector<std::vector<double>> ratios(sizes.size());
    // Repeats are the outer loop, so a slow spell of the machine is spread over the sizes instead
    // of spoiling every sample of one.
    for (int rep = 0; rep < repeats; ++rep)
        for (size_t k = 0; k < sizes.size(); ++k) ratios[k].push_back(runScenario(*ctx, sizes[k], frames));
    for (size_t k = 0; k < sizes.size(); ++k) {
        std::vector<double> r = ratios[k];
        std::sort(r.begin(), r.end());
        const double med = r[r.size() / 2];
        std::printf("%d points: engine / hand-written frame time over %d repeats: median %.3f (min %.3f, max %.3f); goal "
                    "<= 1.05: %s\n",
                    sizes[k], repeats, med, r.front(), r.back(), med <= 1.05 ? "met" : "NOT met");
    }

    // A third of the frames is enough here, 200 for the default 600, and never fewer than 30. By
    // now each scenario has torn down its engine run, so the director is free.
    double nodeMs = nodeFrameCost(std::max(30, frames / 3));
    // Milliseconds times a million are nanoseconds, shared among the nodes: 1 ms a frame is 100 ns
    // per node.
    std::printf("engine frame without drawing, %d nodes each running one action: %.3f ms/frame (%.1f ns per node)\n",
                kNodes, nodeMs, nodeMs * 1e6 / kNodes);
    eng::flushLog();
    return 0;
}
