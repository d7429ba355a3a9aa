#pragma once
// The GL ES 2 renderer. Nodes hand it quads already transformed into the
// space of the current target (the design space for the screen, the texture's
// pixels for a render texture). Consecutive quads with the same texture and
// blend function go out in one draw call; all of a frame's quads share one
// big vertex buffer, uploaded once.
//
// Colours are premultiplied: a picture tinted with (r, g, b) at opacity o is
// the vertex colour (r·o, g·o, b·o, o) / 255, multiplied by the (premultiplied)
// texture.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace eng {


struct Vertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};
static_assert(sizeof(Vertex) == 20 && offsetof(Vertex, a) == offsetof(Vertex, r) + 3, "r, g, b, a are packed");
// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

// Vertex colour of a tint at an opacity, premultiplied.
inline void premultipliedColor(const Color3B& c, uint8_t opacity, uint8_t out[4]) {
    unsigned o = opacity;
    out[0] = static_cast<uint8_t>((c.r * o + 127) / 255);
    out[1] = static_cast<uint8_t>((c.g * o + 127) / 255);
    out[2] = static_cast<uint8_t>((c.b * o + 127) / 255);
    out[3] = opacity;
}

// Fills a quad covering the rectangle (x0, y0)-(x1, y1) of a node's own space,
// transformed by m, with texture coordinates u0..u1 (left to right) and
// v0 (top) .. v1 (bottom), all four corners in one colour.
// Inline: it runs for every sprite in every frame.
inline void fillQuad(Quad& q, const AffineTransform& m, float x0, float y0, float x1, float y1, float u0, float v0,
                     float u1, float v1, const uint8_t c[4]) {
    // Corners: m·(x, y) = (a·x + c·y + tx, b·x + d·y + ty), sharing the products.
    const float ax0 = m.a * x0 + m.tx, ax1 = m.a * x1 + m.tx, bx0 = m.b * x0 + m.ty, bx1 = m.b * x1 + m.ty;
    const float cy0 = m.c * y0, cy1 = m.c * y1, dy0 = m.d * y0, dy1 = m.d * y1;
    auto put = [c](Vertex& v, float x, float y, float u, float tv) {
        v.x = x;
        v.y = y;
        v.u = u;
        v.v = tv;
        std::memcpy(&v.r, c, 4);  // r, g, b, a: one store
    };
    put(q.bl, ax0 + cy0, bx0 + dy0, u0, v1);
    put(q.br, ax1 + cy0, bx1 + dy0, u1, v1);
    put(q.tl, ax0 + cy1, bx0 + dy1, u0, v0);
    put(q.tr, ax1 + cy1, bx1 + dy1, u1, v0);
}

// One run of a frame's screen drawing as it went out: the texture (null for
// colour quads), the blend function and the quads. Benchmarks record a frame
// this way and draw it again through other renderers.
struct RecordedRun {
    RefPtr<Texture> texture;
    BlendFunc blend;
    std::vector<Quad> quads;
};

// What was drawn into a render target since it was last cleared or read
// back: enough to paint it again in a new GL context, where the old
// framebuffer's pixels are gone (a lost context cannot be read any more).
// `base` is the picture at the start (pixels as the framebuffer holds them,
// rows bottom-up, premultiplied; empty: a clear to `clearColor`), then the
// draws in order.
struct TargetLog {
    struct Draw {
        RefPtr<Texture> texture;  // null: colour quads
        BlendFunc blend;
        bool scissored = false;
        int sx = 0, sy = 0, sw = 0, sh = 0;  // the scissor box in the target's pixels
        std::vector<Quad> quads;
    };
    std::vector<uint8_t> base;
    float clearColor[4] = {0, 0, 0, 0};
    std::vector<Draw> draws;
    size_t quads = 0;  // in all the draws

    void clearTo(float r, float g, float b, float a) {
        base.clear();
        clearColor[0] = r, clearColor[1] = g, clearColor[2] = b, clearColor[3] = a;
        draws.clear();
        quads = 0;
    }
};

class Renderer {
public:
    // Largest run of quads in one buffer upload (16-bit indices).
    static constexpr size_t kMaxQuads = 16384;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and makes the buffers; needs a current GL context.
    bool init();
    // The GL context is gone: forget the programs and buffers without
    // deleting them (they belong to no context now). init() in the new
    // context makes them again.
    void forgetGL();
    bool isReady() const { return ready_; }
    // Why the last init() failed (the driver's words), empty after success.
    const std::string& failure() const { return failure_; }

    // Starts a frame on the screen: the viewport is the director's frame
    // pixels, the design space is mapped onto the whole of it, and it is cleared.
    void beginFrame();
    void beginFrame(int pixelW, int pixelH, const Size& designSize);
    // Draws whatever is still batched.
    void endFrame();

    // A pass over the scene that draws nothing: what the screen would get
    // (its size, the clear, every run of quads with its pictures and blend,
    // the scissors, and whether a render texture was drawn into since) is
    // written down, so the frame can be compared with the last one drawn.
    // False without a GL context (nothing can be drawn either).
    bool beginComparison(int pixelW, int pixelH, const Size& designSize);
    // Ends the pass: true when the screen would show something else than the
    // last frame drawn after a comparison (or when nothing was drawn since).
    bool endComparison();
    bool isComparing() const { return comparing_; }
    // Draws the frame the last comparison wrote down, as the scene would
    // have drawn it (the same quads in the same order), without walking the
    // scene again; after it the screen holds what the comparison wrote down.
    // False when it cannot (the pass drew into a render texture): then the
    // scene is drawn again. `whole`: every pixel is drawn again, also with
    // partial redraws on.
    bool drawComparison(bool whole = false);
    // Partial redraws (for a window that keeps nothing after a swap): the
    // frames drawn after a comparison go into a kept copy of the screen,
    // only where they differ from the frame drawn before (the quads of both
    // frames that differ, old and new places), and the copy is then shown
    // whole, without blending. Pixel for pixel what a whole frame draws.
    // Without framebuffer objects every frame is whole again.
    void setPartialRedraw(bool on);
    bool partialRedraw() const { return partial_; }
    // The screen pixels the last frame drawn drew again (all of them for a
    // whole frame); the kept copy shown over the whole screen not counted.
    double lastFramePixelsRedrawn() const { return lastRedrawn_; }
    // The frame written down is not drawn: the pictures it holds are let go.
    void dropComparison() { sketchTextures_.clear(); }
    // The next comparison finds a change whatever the scene holds (the
    // window's pixels were lost, a screenshot wants a frame drawn in full).
    void forgetShownFrame() { shown_.clear(); }
    void setClearColor(const Color4F& c) { clearColor_ = c; }
    // Frames of the screen that nobody will see (a headless run between its
    // screenshots): everything is batched, counted, logged and recorded as
    // ever, and render textures are drawn, but the screen itself is neither
    // cleared nor filled. The next frame drawn with it off is whole again.
    void setScreenUnseen(bool unseen) { screenUnseen_ = unseen; }
    bool screenUnseen() const { return screenUnseen_; }

    // Room for n quads with this texture (null: untextured colour quads) and
    // blend function, to be filled by the caller before the next call on the
    // renderer. n must not exceed kMaxQuads.
    Quad* allocQuads(Texture* tex, const BlendFunc& blend, size_t n);
    // One quad: the common case of a sprite following a sprite of the same
    // picture only bumps the last run (no lookups, no upload checks).
    Quad* allocQuad(Texture* tex, const BlendFunc& blend) {
        if (runCount_ != 0 && batchCount_ < kMaxQuads) {
            Run& last = runs_[runCount_ - 1];
            if (last.texture.get() == tex && tex && last.blend == blend) {
                ++last.count;
                return &batch_[batchCount_++];
            }
        }
        return allocQuads(tex, blend, 1);
    }
    void drawQuads(Texture* tex, const BlendFunc& blend, const Quad* quads, size_t n);
    // A plain coloured rectangle of a node's own space.
    void drawColorRect(const AffineTransform& m, const Rect& r, const Color3B& c, uint8_t opacity,
                       const BlendFunc& blend = kBlendPremultiplied);
    void flush();

    // Scissor in design points (pixels of a render texture while one is the
    // target). Nested rectangles intersect.
    void pushScissor(const Rect& designRect);
    void popScissor();

    // What a render target got while it was the target.
    struct TargetChanges {
        bool cleared = false;  // cleared to transparent: what it held before is gone
        Rect drawn;            // bounds of the quads drawn (after that clear), in its pixels from the first row; empty: none
    };
    // Drawing goes to a framebuffer of w × h pixels whose space is w × h points.
    // With a log, what is drawn there (and a clear) is also written to it.
    void pushRenderTarget(uint32_t framebuffer, int w, int h, TargetLog* log = nullptr);
    TargetChanges popRenderTarget();
    bool isDrawingToTarget() const { return targets_.size() > 1; }
    // Clears the current target (the whole of it, ignoring scissors).
    void clear(float r, float g, float b, float a);

    // Draw calls and quads since beginFrame(); the previous frame's counts.
    unsigned drawCalls() const { return drawCalls_; }
    size_t quadsDrawn() const { return quads_; }
    unsigned lastFrameDrawCalls() const { return lastDrawCalls_; }
    // Pixels covered by every quad drawn so far (on the screen and into
    // render textures, each in its own pixels; overlaps count each time):
    // the fill the GPU does, whatever of it ends up visible.
    double pixelsFilled() const { return pixelsFilled_; }

    // While set, every run drawn to the screen (not into render textures) is
    // appended to `out` as well; null stops it. The scissor is not recorded.
    void setRecorder(std::vector<RecordedRun>* out) { recorder_ = out; }

private:
    struct IRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Target {
        uint32_t fbo = 0;
        int w = 0, h = 0;      // viewport pixels
        float sx = 1, sy = 1;  // projection: clip = p · s − 1
        float pixelsPerArea = 1;  // target pixels per square unit of its space
        std::vector<IRect> scissors;
        // Render targets: the corners of every quad drawn, and a transparent clear.
        float drawnX0 = INFINITY, drawnY0 = INFINITY, drawnX1 = -INFINITY, drawnY1 = -INFINITY;
        bool cleared = false;
        TargetLog* log = nullptr;
    };
    // One quad or clear of a frame written down, in drawing order.
    struct Mark {
        const uint8_t* quad = nullptr;  // a Quad's bytes in the sketch; null: a clear of the screen
        uint64_t serial = 0;
        BlendFunc blend;
        bool scissored = false;
        IRect scissor;
    };
    static void readMarks(const std::vector<uint8_t>& sketch, std::vector<Mark>& out);
    // A quad's pixels (whole ones, one more around for the filtering), clipped
    // to the screen; false when it has no finite place.
    bool pixelBounds(const uint8_t* quad, IRect& out) const;
    // The screen pixels where the frame written down differs from the one
    // shown, as a few rectangles; false: redraw all of it.
    bool changedArea(std::vector<IRect>& out);
    // The records of the frame written down drawn again, only the quads that
    // touch `clip` (null: all) and only inside it.
    void replaySketch(const IRect* clip);
    bool keepFrame(int w, int h);
    void dropKeptFrame();
    bool drawChangedPart(bool whole);
    void setupState();
    void applyTarget();
    void applyScissor();
    void useProgram(int which);

    bool ready_ = false;
    bool stateValid_ = false;
    std::string failure_;
    uint32_t programs_[2] = {0, 0};  // 0: textured, 1: colour only
    int projLoc_[2] = {-1, -1};
    int currentProgram_ = -1;
    uint32_t vbo_ = 0, ibo_ = 0;

    // Quads wait in one buffer until something forces them out (the end of
    // the frame, a scissor or target change, a full buffer); then they are
    // uploaded at once and drawn as one call per run of equal state.
    struct Run {
        RefPtr<Texture> texture;  // kept alive until its quads are drawn
        uint32_t texId = 0;
        uint64_t serial = 0;      // the texture's, when the run began
        BlendFunc blend;
        size_t first = 0, count = 0;
    };
    std::vector<Quad> batch_;
    size_t batchCount_ = 0;
    std::vector<Run> runs_;
    size_t runCount_ = 0;
    BlendFunc appliedBlend_{0xFFFF, 0xFFFF};
    int blendEnabled_ = -1;  // GL_BLEND as last set (-1: unknown)

    std::vector<Target> targets_;
    Color4F clearColor_{0, 0, 0, 1};
    unsigned drawCalls_ = 0, lastDrawCalls_ = 0;
    size_t quads_ = 0;
    double pixelsFilled_ = 0;
    float projApplied_[2][2] = {{0, 0}, {0, 0}};
    std::vector<RecordedRun>* recorder_ = nullptr;

    // The comparison pass: what this frame would draw, and what the last
    // frame drawn after a comparison drew (empty: unknown, draw it).
    template <class T>
    void note(const T& value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        sketch_.insert(sketch_.end(), p, p + sizeof(T));
    }
    bool comparing_ = false;
    bool comparisonSpoilt_ = false;  // a render target was drawn into during the pass
    std::vector<uint8_t> sketch_, shown_;
    std::vector<RefPtr<Texture>> sketchTextures_;  // each run's picture, in order
    int sketchW_ = 0, sketchH_ = 0;
    Size sketchDesign_;
    uint64_t targetDraws_ = 0;  // render targets pushed, ever
    bool screenUnseen_ = false;

    // The kept copy of the screen for partial redraws.
    bool partial_ = false;
    bool keptFailed_ = false;  // framebuffer objects do not work here: whole frames
    uint32_t keptFbo_ = 0, keptTex_ = 0;
    int keptW_ = 0, keptH_ = 0;
    bool keptValid_ = false;  // holds the frame of shown_
    double lastRedrawn_ = 0;
    std::vector<Mark> oldMarks_, newMarks_;
};

}  // namespace eng
