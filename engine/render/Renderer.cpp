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

const char* kTexturedFragment = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

const char* kColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

enum Attr : GLuint { kPos = 0, kUV = 1, kColor = 2 };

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
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

GLuint compile(GLenum type, const char* src, std::string& why) {
    GLuint s = glCreateShader(type);
    if (!s) {
        why = "no shader object (the GL context is gone?)";
        return 0;
    }
    const std::string broken = std::string(src) + "\nthis line breaks the shader;\n";
    const char* text = type == GL_FRAGMENT_SHADER && shadersBrokenOnPurpose() ? broken.c_str() : src;
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {0};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        why = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " + trimmed(info);
        log("Renderer: %s", why.c_str());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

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
    glBindAttribLocation(p, kPos, "a_pos");
    glBindAttribLocation(p, kUV, "a_uv");
    glBindAttribLocation(p, kColor, "a_color");
    glLinkProgram(p);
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
    runs_.clear();
    if (!ready_) return;
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    for (GLuint p : programs_)
        if (p) glDeleteProgram(p);
}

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
    appliedBlend_ = BlendFunc{0xFFFF, 0xFFFF};
    projApplied_[0][0] = projApplied_[0][1] = projApplied_[1][0] = projApplied_[1][1] = 0;
}

bool Renderer::init() {
    if (ready_) return true;
    failure_.clear();
    programs_[0] = link(kVertexShader, kTexturedFragment, failure_);
    programs_[1] = programs_[0] ? link(kVertexShader, kColorFragment, failure_) : 0;
    if (!programs_[0] || !programs_[1]) {
        for (GLuint& p : programs_)
            if (p) {
                glDeleteProgram(p);
                p = 0;
            }
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        projLoc_[i] = glGetUniformLocation(programs_[i], "u_proj");
        glUseProgram(programs_[i]);
        if (i == 0) glUniform1i(glGetUniformLocation(programs_[i], "u_tex"), 0);
    }
    currentProgram_ = -1;

    // Indices for every quad the buffer can hold: two triangles each.
    std::vector<GLushort> idx(kMaxQuads * 6);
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
    batch_.resize(kMaxQuads);
    Director& d = Director::instance();
    Target screen;
    screen.w = std::max(1, d.getFramePixelsW());
    screen.h = std::max(1, d.getFramePixelsH());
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

void Renderer::beginFrame(int pixelW, int pixelH, const Size& design) {
    if (!ready_ && !init()) return;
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
    targets_.assign(1, screen);

    setupState();
    applyTarget();
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    if (!screenUnseen_) glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::setupState() {
    // The renderer owns the GL state while it draws: set all of it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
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

Quad* Renderer::allocQuads(Texture* tex, const BlendFunc& blend, size_t n) {
    if (!ready_ || n == 0 || n > kMaxQuads) return nullptr;
    uint32_t id = tex ? tex->glName() : 0;
    if (tex && id == 0) return nullptr;  // nothing to draw it with
    if (batchCount_ + n > kMaxQuads) flush();
    Run* run = runCount_ ? &runs_[runCount_ - 1] : nullptr;
    if (!run || run->texId != id || !(run->blend == blend)) {
        if (runCount_ == runs_.size()) runs_.resize(runs_.size() * 2 + 16);
        run = &runs_[runCount_++];
        run->texture = RefPtr<Texture>(tex);
        run->texId = id;
        run->blend = blend;
        run->first = batchCount_;
        run->count = 0;
    }
    run->count += n;
    Quad* q = &batch_[batchCount_];
    batchCount_ += n;
    return q;
}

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
    Quad* q = allocQuads(nullptr, blend, 1);
    if (!q) return;
    uint8_t col[4];
    premultipliedColor(c, opacity, col);
    fillQuad(*q, m, r.minX(), r.minY(), r.maxX(), r.maxY(), 0, 0, 0, 0, col);
}

void Renderer::flush() {
    if (!ready_ || batchCount_ == 0) {
        runCount_ = 0;
        batchCount_ = 0;
        return;
    }
    // An unseen screen costs the rasteriser nothing; the rest goes on as ever.
    const bool fill = isDrawingToTarget() || !screenUnseen_;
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
    for (size_t i = 0; i < runCount_; ++i) {
        Run& run = runs_[i];
        if (fill) {
            if (!(appliedBlend_ == run.blend)) {
                glBlendFunc(run.blend.src, run.blend.dst);
                appliedBlend_ = run.blend;
            }
            if (run.texId) {
                useProgram(0);
                glBindTexture(GL_TEXTURE_2D, run.texId);
            } else {
                useProgram(1);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(run.first * 6 * sizeof(GLushort)));
        }
        ++drawCalls_;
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
    t.scissors.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyScissor();
}

void Renderer::popScissor() {
    if (!ready_ || targets_.empty() || targets_.back().scissors.empty()) return;
    flush();
    targets_.back().scissors.pop_back();
    applyScissor();
}

void Renderer::pushRenderTarget(uint32_t framebuffer, int w, int h, TargetLog* log) {
    if (!ready_) return;
    flush();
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

Renderer::TargetChanges Renderer::popRenderTarget() {
    TargetChanges changes;
    if (!ready_ || targets_.size() <= 1) return changes;
    flush();
    const Target& t = targets_.back();
    changes.cleared = t.cleared;
    if (t.drawnX1 > t.drawnX0 && t.drawnY1 > t.drawnY0)
        changes.drawn = Rect(t.drawnX0, t.drawnY0, t.drawnX1 - t.drawnX0, t.drawnY1 - t.drawnY0);
    targets_.pop_back();
    applyTarget();
    return changes;
}

void Renderer::clear(float r, float g, float b, float a) {
    if (!ready_) return;
    flush();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(r, g, b, a);
    if (isDrawingToTarget() || !screenUnseen_) glClear(GL_COLOR_BUFFER_BIT);
    if (isDrawingToTarget()) {
        Target& t = targets_.back();
        t.cleared = true;
        if (t.log) t.log->clearTo(r, g, b, a);
        const bool transparent = r == 0 && g == 0 && b == 0 && a == 0;
        t.drawnX0 = transparent ? INFINITY : 0;
        t.drawnY0 = transparent ? INFINITY : 0;
        t.drawnX1 = transparent ? -INFINITY : static_cast<float>(t.w);
        t.drawnY1 = transparent ? -INFINITY : static_cast<float>(t.h);
    }
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    applyScissor();
}

}  // namespace eng
