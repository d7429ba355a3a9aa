// Index of this file:
// [SECTION] shaders   the programs' sources, compiling and linking
// [SECTION] frame     set-up, the frame's state, its start and end
// [SECTION] batching  quads gathered per texture and blend, drawn in one call
// [SECTION] targets   render targets and scissor rectangles, clearing

#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {

// ---------------------------------------------------------------- [SECTION] shaders
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;
varying vec2 v_uv;
varying lowp vec4 v_color;
void main() {
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// Program 0, for runs with a texture. The texel is multiplied by the corner colour, so a white
// corner leaves the picture as it is and a lower alpha fades it.
const char* kTexturedFragment = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

// Program 1, for runs without a texture. It shares the vertex shader with the textured program but
// reads no sampler, so nothing has to be bound for it.
const char* kColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// Fixed attribute slots, bound by name in link() before linking. Both programs use the same
// numbers, so the pointers set once in setupState() stay right when useProgram() switches between
// them.
enum Attr : GLuint { kPos = 0, kUV = 1, kColor = 2 };

// Every corner of these quads at full opacity.
bool allOpaque(const Quad* q, size_t n) {
    // The bitwise AND of the four alphas is 255 only if each one is 255: 255 & 254 gives 254 and
    // ends the search. An empty run counts as opaque.
    for (size_t i = 0; i < n; ++i)
        if ((q[i].bl.a & q[i].br.a & q[i].tl.a & q[i].tr.a) != 255) return false;
    return true;
}

// DAZZLE_BREAK_SHADERS=1 in the environment: the fragment shaders get a line
// no compiler accepts, so a test sees what a driver that rejects our shaders
// does to the program (the driver itself reports the failure).
bool shadersBrokenOnPurpose() {
    const char* v = std::getenv("DAZZLE_BREAK_SHADERS");
    return v && std::strcmp(v, "1") == 0;
}

std::string trimmed(const char* info) {
    std::string s = info;
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\0')) s.pop_back();
    // Newlines inside the driver's message become spaces, so that the reason fits on one log line.
    // Those at the end were dropped above.
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

// Returns a shader object that the caller must delete, or 0 with the reason in `why`. On success
// `why` is left untouched.
GLuint compile(GLenum type, const char* src, std::string& why) {
    GLuint s = glCreateShader(type);
    if (!s) {
        why = "no shader object (the GL context is gone?)";
        return 0;
    }
    // A named string, because `text` may point into it: it has to live until glShaderSource has
    // copied the characters.
    const std::string broken = std::string(src) + "\nthis line breaks the shader;\n";
    const char* text = type == GL_FRAGMENT_SHADER && shadersBrokenOnPurpose() ? broken.c_str() : src;
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed first, so that a driver that writes no log leaves an empty string rather than
        // stack rubbish.
        char info[512] = {0};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        why = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " + trimmed(info);
        log("Renderer: %s", why.c_str());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds one program and returns its name, or 0 with the reason in `why`. The fragment shader is
// compiled only after the vertex shader succeeded, so `why` holds the first failure and is not
// overwritten by a later one.
GLuint link(const char* vs, const char* fs, std::string& why) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, why), f = v ? compile(GL_FRAGMENT_SHADER, fs, why) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Locations take effect at the next link, so these calls must come before glLinkProgram.
    glBindAttribLocation(p, kPos, "a_pos");
    glBindAttribLocation(p, kUV, "a_uv");
    glBindAttribLocation(p, kColor, "a_color");
    glLinkProgram(p);
    // The shaders are attached, so GL only marks them here and frees them along with the program.
    // That way deleting the program is the only clean-up left, on failure as well as in the
    // destructor.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[512] = {0};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        why = "shaders do not link: " + trimmed(info);
        log("Renderer: %s", why.c_str());
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

Renderer::Renderer() = default;

// ---------------------------------------------------------------- [SECTION] frame
Renderer::~Renderer() {
    // The runs hold references to textures. They are let go even when init() never succeeded and
    // there is nothing of GL's to delete.
    runs_.clear();
    if (!ready_) return;
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    for (GLuint p : programs_)
        if (p) glDeleteProgram(p);
    // Has to run while ready_ is still true, since dropKeptFrame() deletes its GL objects only
    // then.
    dropKeptFrame();
}

// For a lost GL context: the names are zeroed without being deleted, because they mean nothing any
// more, and deleting them in a new context could hit objects that happen to have the same numbers.
// With ready_ false, the next beginFrame() or comparison goes through init() again.
void Renderer::forgetGL() {
    ready_ = false;
    stateValid_ = false;
    programs_[0] = programs_[1] = 0;
    projLoc_[0] = projLoc_[1] = -1;
    currentProgram_ = -1;
    vbo_ = ibo_ = 0;
    for (Run& run : runs_) run.texture.reset();
    runCount_ = 0;
    batchCount_ = 0;
    targets_.clear();
    comparing_ = false;
    shown_.clear();
    keptFbo_ = keptTex_ = 0;  // went with the context
    keptW_ = keptH_ = 0;
    keptValid_ = false;
    // No GL blend factor has this value, so the first blended run is sure to differ from it and
    // call glBlendFunc.
    appliedBlend_ = BlendFunc{0xFFFF, 0xFFFF};
    blendEnabled_ = -1;
    projApplied_[0][0] = projApplied_[0][1] = projApplied_[1][0] = projApplied_[1][1] = 0;
}

// Makes the programs, the index buffer and the vertex buffer. It does nothing if they exist
// already. On failure ready_ stays false and failure_ says why, so a later frame tries again from
// the start.
bool Renderer::init() {
    if (ready_) return true;
    failure_.clear();
    programs_[0] = link(kVertexShader, kTexturedFragment, failure_);
    programs_[1] = programs_[0] ? link(kVertexShader, kColorFragment, failure_) : 0;
    if (!programs_[0] || !programs_[1]) {
        // All or nothing: if only one program was built it is deleted too, so that a retry does
        // not leak it.
        for (GLuint& p : programs_)
            if (p) {
                glDeleteProgram(p);
                p = 0;
            }
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        projLoc_[i] = glGetUniformLocation(programs_[i], "u_proj");
        // glUniform1i writes to the program in use, so the program is selected before its sampler
        // is pointed at texture unit 0.
        glUseProgram(programs_[i]);
        if (i == 0) glUniform1i(glGetUniformLocation(programs_[i], "u_tex"), 0);
    }
    // The loop called glUseProgram directly, so the cached choice is marked unknown and
    // useProgram() will select afresh.
    currentProgram_ = -1;

    // Indices for every quad the buffer can hold: two triangles each.
    std::vector<GLushort> idx(kMaxQuads * 6);
    // Quad i owns vertices 4i to 4i+3, and its two triangles share the edge between the second and
    // third: quad 1 gives 4, 5, 6 and 6, 5, 7. Indices are 16 bits wide, so kMaxQuads may not
    // exceed 16384.
    for (size_t i = 0; i < kMaxQuads; ++i) {
        GLushort b = static_cast<GLushort>(i * 4);
        GLushort* o = &idx[i * 6];
        o[0] = b; o[1] = static_cast<GLushort>(b + 1); o[2] = static_cast<GLushort>(b + 2);
        o[3] = static_cast<GLushort>(b + 2); o[4] = static_cast<GLushort>(b + 1); o[5] = static_cast<GLushort>(b + 3);
    }
    GLuint bufs[2];
    glGenBuffers(2, bufs);
    vbo_ = bufs[0];
    ibo_ = bufs[1];
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLushort)), idx.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * sizeof(Quad)), nullptr, GL_STREAM_DRAW);
    // Sized once to its full capacity. allocQuads() hands out pointers into this array, and they
    // would dangle if it grew while a caller was filling one.
    batch_.resize(kMaxQuads);
    Director& d = Director::instance();
    Target screen;
    screen.w = std::max(1, d.getFramePixelsW());
    screen.h = std::max(1, d.getFramePixelsH());
    // Scale from design units to GL's range of 2, with the shader subtracting 1. At a design width
    // of 640, x = 0 lands on -1, 320 on 0 and 640 on 1. The max keeps a design size of zero from
    // dividing by zero.
    screen.sx = 2.0f / std::max(1.0f, d.getWinSize().width);
    screen.sy = 2.0f / std::max(1.0f, d.getWinSize().height);
    targets_.assign(1, screen);
    ready_ = true;
    return true;
}

void Renderer::beginFrame() {
    Director& d = Director::instance();
    beginFrame(d.getFramePixelsW(), d.getFramePixelsH(), d.getWinSize());
}

// Starts a frame that is drawn straight to the screen. Leftovers of an unfinished batch are thrown
// away, not drawn. If init() fails it returns early, and the drawing calls then do nothing because
// they test ready_ themselves.
void Renderer::beginFrame(int pixelW, int pixelH, const Size& design) {
    if (!ready_ && !init()) return;
    comparing_ = false;
    // Whatever this frame draws, the screen no longer holds what a
    // comparison wrote down (drawComparison says when it does), and the
    // kept copy is no longer what the screen shows.
    shown_.clear();
    keptValid_ = false;
    lastDrawCalls_ = drawCalls_;
    drawCalls_ = 0;
    quads_ = 0;
    batchCount_ = 0;
    runCount_ = 0;
    for (Run& run : runs_) run.texture.reset();
    Target screen;
    screen.fbo = 0;
    screen.w = std::max(1, pixelW);
    screen.h = std::max(1, pixelH);
    screen.sx = 2.0f / std::max(1.0f, design.width);
    screen.sy = 2.0f / std::max(1.0f, design.height);
    // Pixels covered by one square design unit, used by flush() to count filled pixels. A 640 x
    // 360 design on 1280 x 720 pixels gives (2/640) * (2/360) * 1280 * 720 / 4 = 4.
    screen.pixelsPerArea = screen.sx * screen.sy * static_cast<float>(screen.w) * static_cast<float>(screen.h) / 4;
    targets_.assign(1, screen);

    setupState();
    // The new target has no scissor, so this also turns the scissor test off. Otherwise the clear
    // below could be confined to a rectangle left from the last frame.
    applyTarget();
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    if (!screenUnseen_) glClear(GL_COLOR_BUFFER_BIT);
}

// Starts a pass that writes the frame down in sketch_ instead of drawing it. The caller draws the
// scene as usual, asks endComparison() whether the picture differs from the one shown, and if so
// calls drawComparison(), which plays the notes back without walking the scene again.
bool Renderer::beginComparison(int pixelW, int pixelH, const Size& design) {
    if (!ready_ && !init()) return false;
    for (size_t i = 0; i < runCount_; ++i) runs_[i].texture.reset();
    batchCount_ = 0;
    runCount_ = 0;
    Target screen;
    screen.w = std::max(1, pixelW);
    screen.h = std::max(1, pixelH);
    screen.sx = 2.0f / std::max(1.0f, design.width);
    screen.sy = 2.0f / std::max(1.0f, design.height);
    targets_.assign(1, screen);
    comparing_ = true;
    comparisonSpoilt_ = false;
    sketch_.clear();
    sketchTextures_.clear();
    sketchW_ = screen.w;
    sketchH_ = screen.h;
    sketchDesign_ = design;
    // These notes form the header. Their order and sizes must match kSketchHeader, because the
    // readers skip it by that length and changedArea() compares it as one block.
    note(screen.w);
    note(screen.h);
    note(design.width);
    note(design.height);
    note(clearColor_);
    // Counting render-target draws makes two otherwise equal frames differ when some texture was
    // drawn into between them: the quads would be the same bytes, but the picture may not be.
    note(targetDraws_);
    return true;
}

// True means the frame has to be drawn. That is also the answer when there is nothing to compare
// with, or when the pass drew into a texture and its notes cannot be relied on.
bool Renderer::endComparison() {
    if (!comparing_) return true;
    // Must come before comparing_ is reset: the last batch would otherwise be drawn instead of
    // written down.
    flush();
    comparing_ = false;
    return comparisonSpoilt_ || shown_.empty() || sketch_ != shown_;
}

namespace {
// The header of a frame written down: its size, design size, clear colour
// and the count of render-target draws.
constexpr size_t kSketchHeader = sizeof(int) * 2 + sizeof(float) * 2 + sizeof(Color4F) + sizeof(uint64_t);
// What flush() notes for each run: serial, the two blend factors and the quad count. All run
// headers of a batch come first and their quads follow, so the quads start at runs * kRunHeader. A
// field added there must be added here and in both readers.
constexpr size_t kRunHeader = sizeof(uint64_t) + 2 * sizeof(uint32_t) + sizeof(size_t);
}  // namespace

// Unrolls a sketch into one Mark per quad, each carrying its run's texture serial and blend and
// the scissor in force. The marks point into the sketch's own bytes, so they are good only until
// that vector changes. A clear becomes a Mark without a quad.
void Renderer::readMarks(const std::vector<uint8_t>& sketch, std::vector<Mark>& out) {
    out.clear();
    if (sketch.size() < kSketchHeader) return;
    const uint8_t* p = sketch.data() + kSketchHeader;
    const uint8_t* const end = sketch.data() + sketch.size();
    auto take = [&p](auto& value) {
        std::memcpy(&value, p, sizeof value);
        p += sizeof value;
    };
    // Plays the scissor notes as a stack. Each noted rectangle was already cut by the one around
    // it, so the top alone is the effective one.
    std::vector<IRect> scissors;
    while (p < end) {
        const uint8_t kind = *p++;
        if (kind == 'R') {
            size_t runs = 0;
            take(runs);
            const uint8_t* quads = p + runs * kRunHeader;
            for (size_t i = 0; i < runs; ++i) {
                Mark m;
                size_t count = 0;
                take(m.serial);
                take(m.blend.src);
                take(m.blend.dst);
                take(count);
                m.scissored = !scissors.empty();
                if (m.scissored) m.scissor = scissors.back();
                for (size_t k = 0; k < count; ++k, quads += sizeof(Quad)) {
                    m.quad = quads;
                    out.push_back(m);
                }
            }
            p = quads;
        } else if (kind == 'S') {
            IRect r;
            take(r);
            scissors.push_back(r);
        } else if (kind == 's') {
            if (!scissors.empty()) scissors.pop_back();
        } else if (kind == 'C') {
            p += sizeof(float) * 4;
            out.push_back(Mark{});
        } else {
            break;  // never written
        }
    }
}

bool Renderer::pixelBounds(const uint8_t* quad, IRect& out) const {
    Quad q;
    // Copied out because quads lie at arbitrary byte offsets in a sketch, where reading them as a
    // Quad could be misaligned.
    std::memcpy(&q, quad, sizeof q);
    const float kx = static_cast<float>(sketchW_) / std::max(1.0f, sketchDesign_.width);
    const float ky = static_cast<float>(sketchH_) / std::max(1.0f, sketchDesign_.height);
    float x0 = q.bl.x, x1 = q.bl.x, y0 = q.bl.y, y1 = q.bl.y;
    for (const Vertex* v : {&q.br, &q.tl, &q.tr}) {
        x0 = std::min(x0, v->x), x1 = std::max(x1, v->x);
        y0 = std::min(y0, v->y), y1 = std::max(y1, v->y);
    }
    if (!std::isfinite(x0 * kx) || !std::isfinite(x1 * kx) || !std::isfinite(y0 * ky) || !std::isfinite(y1 * ky))
        return false;
    // A pixel more on every side: the rasteriser's rounding and the filter.
    const float fx0 = std::max(0.0f, std::floor(x0 * kx) - 1), fy0 = std::max(0.0f, std::floor(y0 * ky) - 1);
    const float fx1 = std::min(static_cast<float>(sketchW_), std::ceil(x1 * kx) + 1);
    const float fy1 = std::min(static_cast<float>(sketchH_), std::ceil(y1 * ky) + 1);
    out.x = static_cast<int>(fx0);
    out.y = static_cast<int>(fy0);
    out.w = std::max(0, static_cast<int>(fx1) - out.x);
    out.h = std::max(0, static_cast<int>(fy1) - out.y);
    return true;
}

// Finds the rectangles in which sketch_ differs from shown_. False means the whole frame should be
// drawn. True with an empty list means that no visible pixel changed. The result is of use only if
// the kept copy still holds the frame in shown_.
bool Renderer::changedArea(std::vector<IRect>& out) {
    out.clear();
    if (shown_.size() < kSketchHeader || sketch_.size() < kSketchHeader ||
        std::memcmp(shown_.data(), sketch_.data(), kSketchHeader) != 0)
        return false;  // another size or clear colour, or a render texture drawn into since: all of it
    readMarks(shown_, oldMarks_);
    readMarks(sketch_, newMarks_);
    auto same = [](const Mark& a, const Mark& b) {
        if ((a.quad == nullptr) != (b.quad == nullptr)) return false;
        if (!a.quad) return true;  // two clears (their colours are compared below, with the quads)
        // Equality here is byte for byte, with nothing rounded: a quad that moved by a fraction of
        // a pixel counts as changed.
        if (a.serial != b.serial || !(a.blend == b.blend) || a.scissored != b.scissored) return false;
        if (a.scissored && std::memcmp(&a.scissor, &b.scissor, sizeof(IRect)) != 0) return false;
        return std::memcmp(a.quad, b.quad, sizeof(Quad)) == 0;
    };
    // A clear's colour: only where it differs does it matter, and a clear
    // covers everything, so two frames with clears are told apart whole.
    bool clears = false;
    for (const Mark& m : newMarks_) clears = clears || !m.quad;
    for (const Mark& m : oldMarks_) clears = clears || !m.quad;
    if (clears) return false;
    const std::vector<Mark>& o = oldMarks_;
    const std::vector<Mark>& n = newMarks_;
    auto add = [&](const Mark& m) {
        IRect r;
        if (!pixelBounds(m.quad, r)) return false;
        if (m.scissored) {
            // Nothing is drawn outside the scissor, so the change is cut down to it. A quad that
            // lies wholly outside gets width or height 0 and adds no rectangle.
            const int x0 = std::max(r.x, m.scissor.x), y0 = std::max(r.y, m.scissor.y);
            const int x1 = std::min(r.x + r.w, m.scissor.x + m.scissor.w), y1 = std::min(r.y + r.h, m.scissor.y + m.scissor.h);
            r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
        if (r.w > 0 && r.h > 0) out.push_back(r);
        return true;
    };
    auto sameKind = [](const Mark& a, const Mark& b) {
        return a.serial == b.serial && a.blend == b.blend && a.scissored == b.scissored &&
               (!a.scissored || std::memcmp(&a.scissor, &b.scissor, sizeof(IRect)) == 0);
    };
    // The two frames' quads paired in order, equal with equal; whatever is
    // left unpaired is drawn again, in both its old and its new place. A
    // pixel outside all of those is covered by the same quads in the same
    // order in both frames, so it is the same.
    constexpr size_t kLookAhead = 24;
    size_t i = 0, k = 0;
    while (i < o.size() && k < n.size()) {
        if (same(o[i], n[k])) {
            ++i, ++k;
            continue;
        }
        if (sameKind(o[i], n[k])) {  // the same picture changed in place (moved, tinted)
            if (!add(o[i++]) || !add(n[k++])) return false;
            continue;
        }
        // Quads that came or went: the nearest place where the two agree again.
        size_t skipOld = 1, skipNew = 1;
        bool found = false;
        // Tries the smallest total number of skipped quads first, split in every way between the
        // two frames. For old A B C and new A X B C, where X has another texture than B, the
        // search at B against X finds B again with d = 1, a = 0: only X is added. If nothing
        // matches within the limit, one quad of each frame is given up and the walk goes on.
        for (size_t d = 1; d <= kLookAhead && !found; ++d)
            for (size_t a = 0; a <= d; ++a)
                if (i + a < o.size() && k + d - a < n.size() && same(o[i + a], n[k + d - a])) {
                    skipOld = a, skipNew = d - a, found = true;
                    break;
                }
        for (size_t e = 0; e < skipOld; ++e)
            if (!add(o[i++])) return false;
        for (size_t e = 0; e < skipNew; ++e)
            if (!add(n[k++])) return false;
    }
    // One list has run out. What remains of the other was removed or added at the end of the
    // frame, so all of it counts as changed.
    for (; i < o.size(); ++i)
        if (!add(o[i])) return false;
    for (; k < n.size(); ++k)
        if (!add(n[k])) return false;
    auto joined = [](const IRect& a, const IRect& b) {
        const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
        return IRect{x0, y0, x1 - x0, y1 - y0};
    };
    // Overlapping or nearly touching rectangles become one: each in turn
    // swallows those gathered so far that it comes near.
    constexpr int kNear = 8;
    auto near = [](const IRect& a, const IRect& b) {
        return !(a.x > b.x + b.w + kNear || b.x > a.x + a.w + kNear || a.y > b.y + b.h + kNear ||
                 b.y > a.y + a.h + kNear);
    };
    // A great many apart (a shower of bubbles): their union, without
    // looking for the best joins (that costs the cube of their number).
    constexpr size_t kManyRects = 64;
    // The pieces gathered here are kept more than kNear pixels apart in x or y. A rectangle that
    // grows by swallowing one may reach others, which is why the scan starts over after each join.
    std::vector<IRect> pieces;
    for (IRect r : out) {
        if (pieces.size() > kManyRects) {
            IRect u = r;
            for (const IRect& o : out) u = joined(u, o);
            pieces.assign(1, u);
            break;
        }
        for (size_t p = 0; p < pieces.size();) {
            if (near(pieces[p], r)) {
                r = joined(r, pieces[p]);
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(p));
                p = 0;  // grown: it may come near one passed already
            } else {
                ++p;
            }
        }
        pieces.push_back(r);
    }
    out.swap(pieces);
    // Too many pieces: the two that grow least when joined become one, again
    // and again.
    constexpr size_t kMostRects = 12;
    auto areaOf = [](const IRect& r) { return static_cast<double>(r.w) * r.h; };
    while (out.size() > kMostRects) {
        size_t bi = 0, bk = 1;
        double least = INFINITY;
        for (size_t i = 0; i < out.size(); ++i)
            for (size_t k = i + 1; k < out.size(); ++k) {
                // Area added by the join: two 10 x 10 squares with a gap of 10 between them make
                // 30 x 10, so the growth is 300 - 200 = 100. It is negative when the two overlap a
                // good deal, so such pairs go first.
                const double growth = areaOf(joined(out[i], out[k])) - areaOf(out[i]) - areaOf(out[k]);
                if (growth < least) least = growth, bi = i, bk = k;
            }
        out[bi] = joined(out[bi], out[bk]);
        // bk is always greater than bi, so erasing it does not shift the piece just written at bi.
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(bk));
    }
    double area = 0;
    for (const IRect& r : out) area += static_cast<double>(r.w) * r.h;
    // Most of the screen: one whole frame costs less than many pieces.
    return area < 0.6 * static_cast<double>(sketchW_) * sketchH_;
}

// Draws what sketch_ holds through the normal batching, all of it or only the quads that may touch
// `clip`. comparing_ must be false by now: flush() would otherwise append to sketch_ while it is
// being read here.
void Renderer::replaySketch(const IRect* clip) {
    const uint8_t* p = sketch_.data();
    const uint8_t* const end = p + sketch_.size();
    auto take = [&p](auto& value) {
        std::memcpy(&value, p, sizeof value);
        p += sizeof value;
    };
    auto touches = [&](const uint8_t* quad) {
        IRect r;
        // A quad whose bounds cannot be told is drawn in any case; the scissor still limits what
        // it fills.
        if (!pixelBounds(quad, r)) return true;
        return r.x < clip->x + clip->w && clip->x < r.x + r.w && r.y < clip->y + clip->h && clip->y < r.y + r.h;
    };
    p += kSketchHeader;
    size_t nextTexture = 0;
    while (p < end) {
        const uint8_t kind = *p++;
        if (kind == 'R') {
            size_t runs = 0;
            take(runs);
            const uint8_t* quads = p + runs * kRunHeader;
            for (size_t i = 0; i < runs; ++i) {
                uint64_t serial = 0;
                BlendFunc blend;
                size_t count = 0;
                take(serial);
                take(blend.src);
                take(blend.dst);
                take(count);
                // Textures were stored in the order of the runs that had one, so the counter must
                // advance for every such run, even if none of its quads touches the clip. Skipping
                // one would give all later runs the wrong picture.
                Texture* tex = serial ? sketchTextures_.at(nextTexture++).get() : nullptr;
                if (!clip) {
                    // The count fits in one request, because each noted run came out of a single
                    // batch of at most kMaxQuads.
                    if (Quad* dst = allocQuads(tex, blend, count)) std::memcpy(dst, quads, count * sizeof(Quad));
                } else {
                    for (size_t k = 0; k < count; ++k)
                        if (touches(quads + k * sizeof(Quad)))
                            if (Quad* dst = allocQuads(tex, blend, 1)) std::memcpy(dst, quads + k * sizeof(Quad), sizeof(Quad));
                }
                quads += count * sizeof(Quad);
            }
            p = quads;
        } else if (kind == 'S') {
            IRect r;
            take(r);
            // Quads gathered so far belong to the previous scissor and must be drawn before it
            // changes.
            flush();
            if (clip) {
                const int x0 = std::max(r.x, clip->x), y0 = std::max(r.y, clip->y);
                const int x1 = std::min(r.x + r.w, clip->x + clip->w), y1 = std::min(r.y + r.h, clip->y + clip->h);
                r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            }
            // Pushed directly, not through pushScissor(): the noted rectangle is already in pixels
            // and already cut by its parents, and converting it from design units again would put
            // it elsewhere.
            targets_.back().scissors.push_back(r);
            applyScissor();
        } else if (kind == 's') {
            popScissor();
        } else if (kind == 'C') {
            float c[4];
            take(c);
            clear(c[0], c[1], c[2], c[3]);  // never with a clip: a frame with a clear is redrawn whole
        } else {
            break;  // never written
        }
    }
    // Draws the last batch while this clip is still set; the caller may move the scissor to the
    // next rectangle right after.
    flush();
}

// Draws the frame written down by the last comparison and makes it the one to compare with next.
// It returns false, and the caller has to draw the scene itself, if the notes are spoilt, the pass
// is still open or GL is not ready. `whole` asks for a full redraw even when only a part changed.
bool Renderer::drawComparison(bool whole) {
    if (comparisonSpoilt_ || comparing_) return false;
    if (partial_ && drawChangedPart(whole)) return true;
    beginFrame(sketchW_, sketchH_, sketchDesign_);
    if (!ready_) return false;
    replaySketch(nullptr);
    endFrame();
    lastRedrawn_ = static_cast<double>(sketchW_) * sketchH_;
    sketchTextures_.clear();
    // Only after beginFrame(), which empties shown_. The swap lets the two vectors trade their
    // memory, so steady frames need not allocate it anew.
    shown_.swap(sketch_);
    sketch_.clear();
    return true;
}

void Renderer::setPartialRedraw(bool on) {
    partial_ = on;
    if (!on) dropKeptFrame();
}

void Renderer::dropKeptFrame() {
    if (ready_) {
        if (keptFbo_) glDeleteFramebuffers(1, &keptFbo_);
        if (keptTex_) glDeleteTextures(1, &keptTex_);
    }
    keptFbo_ = keptTex_ = 0;
    keptW_ = keptH_ = 0;
    keptValid_ = false;
}

// Makes sure there is a texture of the screen's size to draw into, and keeps the present one if
// the size fits. A new one has undefined contents, so keptValid_ is false until a whole frame has
// been drawn into it. After one failure it gives up for good instead of trying every frame.
bool Renderer::keepFrame(int w, int h) {
    if (keptFailed_) return false;
    if (keptFbo_ && keptW_ == w && keptH_ == h) return true;
    dropKeptFrame();
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    // The completeness of the framebuffer is the real test: a driver may hand out names and still
    // refuse this size or format as a target.
    const bool ok = tex && fbo && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (tex) glDeleteTextures(1, &tex);
        log("Renderer: no copy of the %d x %d screen can be kept: every frame is drawn whole", w, h);
        keptFailed_ = true;
        return false;
    }
    keptFbo_ = fbo;
    keptTex_ = tex;
    keptW_ = w;
    keptH_ = h;
    keptValid_ = false;
    return true;
}

// Draws into the kept texture, which still holds the last frame, and then copies that onto the
// screen. Only the changed rectangles need drawing this way, although the screen's own buffer may
// not survive from frame to frame. It returns false before touching sketch_, so the caller can
// still draw the frame whole.
bool Renderer::drawChangedPart(bool whole) {
    if (!ready_ && !init()) return false;
    if (!keepFrame(sketchW_, sketchH_)) return false;
    std::vector<IRect> area;
    // Must be worked out before the drawing below, while shown_ and sketch_ still hold the old
    // frame and the new one.
    const bool pieces = !whole && keptValid_ && changedArea(area);
    lastDrawCalls_ = drawCalls_;
    drawCalls_ = 0;
    quads_ = 0;
    batchCount_ = 0;
    runCount_ = 0;
    for (Run& run : runs_) run.texture.reset();
    Target screen;
    screen.fbo = keptFbo_;
    screen.w = sketchW_;
    screen.h = sketchH_;
    screen.sx = 2.0f / std::max(1.0f, sketchDesign_.width);
    screen.sy = 2.0f / std::max(1.0f, sketchDesign_.height);
    screen.pixelsPerArea = screen.sx * screen.sy * static_cast<float>(screen.w) * static_cast<float>(screen.h) / 4;
    targets_.assign(1, screen);
    setupState();
    applyTarget();
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    if (!pieces) {
        glClear(GL_COLOR_BUFFER_BIT);
        replaySketch(nullptr);
        lastRedrawn_ = static_cast<double>(sketchW_) * sketchH_;
    } else {
        lastRedrawn_ = 0;
        for (const IRect& r : area) {
            // The rectangle is the bottom of the scissor stack. Scissors replayed from the sketch
            // go on top of it, and popping them comes back to this one.
            targets_.back().scissors.assign(1, r);
            applyScissor();
            // glClear obeys the scissor, so only this rectangle is wiped. Every quad touching it
            // is then drawn again in the original order, so blending builds up from the clear
            // colour just as in a whole frame.
            glClear(GL_COLOR_BUFFER_BIT);
            replaySketch(&r);
            lastRedrawn_ += static_cast<double>(r.w) * r.h;
        }
        targets_.back().scissors.clear();
    }
    // The copy onto the screen: one quad, every pixel its texel.
    targets_.back().fbo = 0;
    applyTarget();
    // The copy must replace what is on the screen. With blending on, pixels of the kept frame with
    // an alpha below 1 would mix with what lies there. The cached value is kept in step so that
    // the next run turns blending back on if it needs it.
    if (blendEnabled_ != 0) {
        glDisable(GL_BLEND);
        blendEnabled_ = 0;
    }
    useProgram(0);
    Quad q;
    const uint8_t white[4] = {255, 255, 255, 255};
    fillQuad(q, AffineTransform::identity(), 0, 0, sketchDesign_.width, sketchDesign_.height, 0, 1, 1, 0, white);
    // Bypasses the batch, whose quads were all flushed by the replay. Vertex pointers and indices
    // are still set, so quad 0's six indices draw it.
    glBufferData(GL_ARRAY_BUFFER, sizeof q, &q, GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, keptTex_);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    pixelsFilled_ += static_cast<double>(sketchW_) * sketchH_;
    endFrame();
    // From here on the kept texture and shown_ describe the same frame, and the next changedArea()
    // relies on that.
    keptValid_ = true;
    sketchTextures_.clear();
    shown_.swap(sketch_);
    sketch_.clear();
    return true;
}

void Renderer::setupState() {
    // The renderer owns the GL state while it draws: set all of it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    blendEnabled_ = 1;
    appliedBlend_ = BlendFunc{0xFFFF, 0xFFFF};
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(kPos);
    glEnableVertexAttribArray(kUV);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    // Other code may have changed the program or its uniforms, so both caches are voided. A scale
    // is 2 divided by a size and not 0 for any real one, so a stored 0 forces useProgram() to send
    // it again.
    currentProgram_ = -1;
    projApplied_[0][0] = projApplied_[1][0] = 0;
    stateValid_ = true;
}

void Renderer::endFrame() {
    flush();
    // Hand the frame to the driver. A window's swap does this too, but an
    // offscreen surface's swap does nothing, and a software driver would
    // then keep every frame's work queued (memory grows frame after frame).
    glFlush();
}

// ---------------------------------------------------------------- [SECTION] batching
void Renderer::useProgram(int which) {
    // The program has to be current before glUniform4f below, which writes to whichever one is in
    // use.
    if (currentProgram_ != which) {
        glUseProgram(programs_[which]);
        currentProgram_ = which;
    }
    const Target& t = targets_.back();
    if (projApplied_[which][0] != t.sx || projApplied_[which][1] != t.sy) {
        glUniform4f(projLoc_[which], t.sx, t.sy, -1.0f, -1.0f);
        projApplied_[which][0] = t.sx;
        projApplied_[which][1] = t.sy;
    }
}

// Reserves n quads in the batch and returns where to write them, or null if they cannot be drawn.
// The caller must fill them before its next call to the renderer, since that may flush the batch.
// A request joins the last run only if texture and blend match; earlier runs are never reopened,
// because that would change the drawing order.
Quad* Renderer::allocQuads(Texture* tex, const BlendFunc& blend, size_t n) {
    if (!ready_ || n == 0 || n > kMaxQuads) return nullptr;
    uint32_t id = tex ? tex->glName() : 0;
    if (tex && id == 0) return nullptr;  // nothing to draw it with
    // Has to come before the last run is looked up: a flush empties the list of runs, and the
    // request then starts a fresh one at index 0.
    if (batchCount_ + n > kMaxQuads) flush();
    Run* run = runCount_ ? &runs_[runCount_ - 1] : nullptr;
    if (!run || run->texId != id || !(run->blend == blend)) {
        if (runCount_ == runs_.size()) runs_.resize(runs_.size() * 2 + 16);
        run = &runs_[runCount_++];
        // The reference keeps the texture alive until flush(), even if its owner lets go of it in
        // the meantime.
        run->texture = RefPtr<Texture>(tex);
        run->texId = id;
        run->serial = tex ? tex->serial() : 0;
        run->blend = blend;
        run->first = batchCount_;
        run->count = 0;
    }
    run->count += n;
    Quad* q = &batch_[batchCount_];
    batchCount_ += n;
    return q;
}

// Splits more quads than the batch can hold: 2 * kMaxQuads + 5 of them go out as two full chunks
// and one of 5. If a chunk is refused, the rest would be too, so it stops.
void Renderer::drawQuads(Texture* tex, const BlendFunc& blend, const Quad* quads, size_t n) {
    while (n > 0) {
        size_t chunk = std::min(n, kMaxQuads);
        if (Quad* dst = allocQuads(tex, blend, chunk)) std::copy_n(quads, chunk, dst);
        else return;
        quads += chunk;
        n -= chunk;
    }
}

void Renderer::drawColorRect(const AffineTransform& m, const Rect& r, const Color3B& c, uint8_t opacity,
                             const BlendFunc& blend) {
    // No texture means texture id 0, which makes flush() pick the plain colour program; the
    // texture coordinates are therefore all 0.
    Quad* q = allocQuads(nullptr, blend, 1);
    if (!q) return;
    uint8_t col[4];
    premultipliedColor(c, opacity, col);
    fillQuad(*q, m, r.minX(), r.minY(), r.maxX(), r.maxY(), 0, 0, 0, 0, col);
}

// Empties the batch: into sketch_ during a comparison, otherwise to GL. It must run before any
// change of scissor or target, or the gathered quads would be drawn under the new one.
void Renderer::flush() {
    if (!ready_ || batchCount_ == 0) {
        runCount_ = 0;
        batchCount_ = 0;
        return;
    }
    if (comparing_ && !isDrawingToTarget()) {
        // Written down, not drawn: the runs' state, then their quads.
        constexpr uint8_t kRuns = 'R';
        note(kRuns);
        note(runCount_);
        for (size_t i = 0; i < runCount_; ++i) {
            Run& run = runs_[i];
            note(run.serial);
            note(run.blend.src);
            note(run.blend.dst);
            note(run.count);
            // Holds on to the texture until the sketch is replayed, which may be after the scene
            // has dropped it. Only runs with a serial are stored, and replaySketch() tests the
            // same value to stay in step.
            if (run.serial) sketchTextures_.push_back(std::move(run.texture));
            run.texture.reset();
        }
        const auto* q = reinterpret_cast<const uint8_t*>(batch_.data());
        sketch_.insert(sketch_.end(), q, q + batchCount_ * sizeof(Quad));
        batchCount_ = 0;
        runCount_ = 0;
        return;
    }
    // An unseen screen costs the rasteriser nothing; the rest goes on as ever.
    const bool fill = isDrawingToTarget() || !screenUnseen_;
    // glBufferData gives the buffer new storage each time, so the driver need not wait for draws
    // that still read the previous batch.
    if (fill)
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchCount_ * sizeof(Quad)), batch_.data(),
                     GL_STREAM_DRAW);
    if (isDrawingToTarget()) {
        // A render texture knows where it holds something (its display
        // sprite draws only that).
        Target& t = targets_.back();
        for (size_t i = 0; i < batchCount_; ++i)
            for (const Vertex* v : {&batch_[i].bl, &batch_[i].br, &batch_[i].tl, &batch_[i].tr}) {
                t.drawnX0 = std::min(t.drawnX0, v->x);
                t.drawnY0 = std::min(t.drawnY0, v->y);
                t.drawnX1 = std::max(t.drawnX1, v->x);
                t.drawnY1 = std::max(t.drawnY1, v->y);
            }
    }
    if (fill) {
        // Inside a scissor only what lies in it is filled: at most the part
        // of the quad's bounds there.
        const Target& t = targets_.back();
        const IRect* sc = t.scissors.empty() ? nullptr : &t.scissors.back();
        // Pixels per unit along each axis. On a 1280 pixel wide target with a design width of 640,
        // kx = 1280 * (2/640) / 2 = 2, which brings the corners into the scissor's pixels.
        const float kx = static_cast<float>(t.w) * t.sx / 2, ky = static_cast<float>(t.h) * t.sy / 2;
        double pixels = 0;
        for (size_t i = 0; i < batchCount_; ++i) {
            const Quad& q = batch_[i];
            // The cross product of two edges from the bottom left corner is the area of the
            // parallelogram, so a rotated quad counts with its true area and not with its larger
            // bounds. The sign depends on mirroring, hence fabs.
            double a = std::fabs((q.br.x - q.bl.x) * (q.tl.y - q.bl.y) - (q.br.y - q.bl.y) * (q.tl.x - q.bl.x)) *
                       t.pixelsPerArea;
            if (sc) {
                float x0 = q.bl.x, x1 = q.bl.x, y0 = q.bl.y, y1 = q.bl.y;
                for (const Vertex* v : {&q.br, &q.tl, &q.tr}) {
                    x0 = std::min(x0, v->x), x1 = std::max(x1, v->x);
                    y0 = std::min(y0, v->y), y1 = std::max(y1, v->y);
                }
                const double w = std::min<double>(x1 * kx, sc->x + sc->w) - std::max<double>(x0 * kx, sc->x);
                const double h = std::min<double>(y1 * ky, sc->y + sc->h) - std::max<double>(y0 * ky, sc->y);
                a = std::min(a, std::max(0.0, w) * std::max(0.0, h));
            }
            pixels += a;
        }
        pixelsFilled_ += pixels;
    }
    for (size_t i = 0; i < runCount_; ++i) {
        Run& run = runs_[i];
        if (fill) {
            // An opaque picture at full opacity drawn "over" hides what is
            // under it: the same pixels without blending, and the rasteriser
            // need not read what it covers.
            const int blend = run.texture && run.texture->isOpaque() && run.blend == kBlendPremultiplied &&
                                      allOpaque(&batch_[run.first], run.count)
                                  ? 0
                                  : 1;
            if (blend != blendEnabled_) {
                if (blend) glEnable(GL_BLEND);
                else glDisable(GL_BLEND);
                blendEnabled_ = blend;
            }
            // The factors are left alone while blending is off, and appliedBlend_ keeps what GL
            // really has, so turning blending on again needs no new call if they match.
            if (blend && !(appliedBlend_ == run.blend)) {
                glBlendFunc(run.blend.src, run.blend.dst);
                appliedBlend_ = run.blend;
            }
            if (run.texId) {
                useProgram(0);
                glBindTexture(GL_TEXTURE_2D, run.texId);
            } else {
                useProgram(1);
            }
            // Offset in bytes into the index buffer: a run that starts at quad 10 begins at 10 * 6
            // * 2 = 120. Runs are drawn in the order they were asked for, so later ones lie on
            // top.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(run.first * 6 * sizeof(GLushort)));
        }
        ++drawCalls_;
        // A target with a log also gets a copy of each draw: picture, blend, scissor and quads.
        // This has to happen before the run lets go of its texture below.
        if (TargetLog* tl = targets_.back().log) {
            TargetLog::Draw d;
            d.texture = run.texture;
            d.blend = run.blend;
            if (!targets_.back().scissors.empty()) {
                const IRect& sc = targets_.back().scissors.back();
                d.scissored = true;
                d.sx = sc.x, d.sy = sc.y, d.sw = sc.w, d.sh = sc.h;
            }
            d.quads.assign(batch_.begin() + static_cast<std::ptrdiff_t>(run.first),
                           batch_.begin() + static_cast<std::ptrdiff_t>(run.first + run.count));
            tl->quads += run.count;
            tl->draws.push_back(std::move(d));
        }
        if (recorder_ && !isDrawingToTarget())
            recorder_->push_back({run.texture, run.blend,
                                  std::vector<Quad>(batch_.begin() + static_cast<std::ptrdiff_t>(run.first),
                                                    batch_.begin() + static_cast<std::ptrdiff_t>(run.first + run.count))});
        run.texture.reset();  // drawn: the renderer no longer keeps the picture alive
    }
    quads_ += batchCount_;
    batchCount_ = 0;
    runCount_ = 0;
}

// ---------------------------------------------------------------- [SECTION] targets
void Renderer::applyTarget() {
    const Target& t = targets_.back();
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.w, t.h);
    applyScissor();
}

// Brings GL in line with the top of the current target's stack. An empty stack means no limit,
// while a rectangle of size 0 lets nothing through.
void Renderer::applyScissor() {
    const Target& t = targets_.back();
    if (t.scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const IRect& s = t.scissors.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(s.x, s.y, s.w, s.h);
}

// Limits drawing to a rectangle, cut by the one already in force. Inside a render target the units
// are its pixels already; on the screen they are converted. An x range of 10.2 to 20.7 pixels
// becomes 10 to 21, so a partly covered pixel is kept.
void Renderer::pushScissor(const Rect& designRect) {
    if (!ready_ || targets_.empty()) return;
    flush();
    Rect px = isDrawingToTarget() ? designRect : Director::instance().designToPixels(designRect);
    // Whole pixels that the rectangle covers.
    int x0 = static_cast<int>(std::floor(px.minX())), y0 = static_cast<int>(std::floor(px.minY()));
    int x1 = static_cast<int>(std::ceil(px.maxX())), y1 = static_cast<int>(std::ceil(px.maxY()));
    Target& t = targets_.back();
    if (!t.scissors.empty()) {
        const IRect& o = t.scissors.back();
        x0 = std::max(x0, o.x);
        y0 = std::max(y0, o.y);
        x1 = std::min(x1, o.x + o.w);
        y1 = std::min(y1, o.y + o.h);
    }
    // Pushed even if the cut left nothing, with size 0 instead of a negative one, which glScissor
    // would reject. Each push is thus matched by one pop.
    t.scissors.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    if (comparing_ && !isDrawingToTarget()) {
        constexpr uint8_t kScissor = 'S';
        note(kScissor);
        note(t.scissors.back());
        return;
    }
    applyScissor();
}

void Renderer::popScissor() {
    if (!ready_ || targets_.empty() || targets_.back().scissors.empty()) return;
    flush();
    targets_.back().scissors.pop_back();
    if (comparing_ && !isDrawingToTarget()) {
        constexpr uint8_t kUnscissor = 's';
        note(kUnscissor);
        return;
    }
    applyScissor();
}

// Redirects drawing into a framebuffer of w x h pixels until popRenderTarget(). One unit is one
// pixel there, as the scale is 2 divided by the size. Targets nest, and each has its own scissors,
// so those of the screen do not reach into it.
void Renderer::pushRenderTarget(uint32_t framebuffer, int w, int h, TargetLog* log) {
    if (!ready_) return;
    // Before the push: the gathered quads belong to the outer target, and flush() always draws to
    // the one on top.
    flush();
    ++targetDraws_;
    // Drawing into a texture from inside a draw: this pass did draw, so what
    // it wrote down is no frame to compare with.
    if (comparing_) comparisonSpoilt_ = true;
    if (!stateValid_) setupState();  // drawing into a texture before the first frame
    Target t;
    t.fbo = framebuffer;
    t.w = std::max(1, w);
    t.h = std::max(1, h);
    t.sx = 2.0f / static_cast<float>(t.w);
    t.sy = 2.0f / static_cast<float>(t.h);
    t.log = log;
    targets_.push_back(t);
    applyTarget();
}

// Goes back to the outer target and reports what happened in the inner one. The bottom entry is
// the screen and is never popped; a surplus call returns empty changes.
Renderer::TargetChanges Renderer::popRenderTarget() {
    TargetChanges changes;
    if (!ready_ || targets_.size() <= 1) return changes;
    flush();
    const Target& t = targets_.back();
    changes.cleared = t.cleared;
    // Fails if nothing was drawn, and `drawn` then keeps its default value.
    if (t.drawnX1 > t.drawnX0 && t.drawnY1 > t.drawnY0)
        changes.drawn = Rect(t.drawnX0, t.drawnY0, t.drawnX1 - t.drawnX0, t.drawnY1 - t.drawnY0);
    // `t` refers to the entry removed here, so everything needed from it has been read above.
    targets_.pop_back();
    applyTarget();
    return changes;
}

// Clears the whole current target, past any scissor, which is put back at the end together with
// the usual clear colour. Quads gathered earlier are flushed first, so that a log or a sketch
// holds them ahead of the clear.
void Renderer::clear(float r, float g, float b, float a) {
    if (!ready_) return;
    flush();
    if (comparing_ && !isDrawingToTarget()) {
        constexpr uint8_t kClear = 'C';
        note(kClear);
        note(r), note(g), note(b), note(a);
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(r, g, b, a);
    if (isDrawingToTarget() || !screenUnseen_) glClear(GL_COLOR_BUFFER_BIT);
    if (isDrawingToTarget()) {
        Target& t = targets_.back();
        t.cleared = true;
        if (t.log) t.log->clearTo(r, g, b, a);
        const bool transparent = r == 0 && g == 0 && b == 0 && a == 0;
        // A transparent clear leaves nothing to show, so the bounds turn inside out and the next
        // corner drawn sets all four. Any other colour fills the target, so the bounds become all
        // of it.
        t.drawnX0 = transparent ? INFINITY : 0;
        t.drawnY0 = transparent ? INFINITY : 0;
        t.drawnX1 = transparent ? -INFINITY : static_cast<float>(t.w);
        t.drawnY1 = transparent ? -INFINITY : static_cast<float>(t.h);
    }
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    applyScissor();
}

}  // namespace eng
