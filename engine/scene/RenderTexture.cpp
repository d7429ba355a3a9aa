#include "engine/scene/RenderTexture.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {

bool isEmpty(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

// The whole pixels of a w × h texture that hold a or b (empty rectangles
// add nothing): a quad's pixels are those whose centres it covers, all
// within its corners' bounds.
Rect unitePixels(const Rect& a, const Rect& b, int w, int h) {
    if (isEmpty(a) && isEmpty(b)) return Rect();
    // An empty rectangle is replaced by the other one, so its position cannot stretch the union.
    // In a 100 x 50 texture, a from (10.2, 5.5) to (20.1, 9) with b empty gives Rect(10, 5, 11,
    // 4).
    const Rect& p = isEmpty(a) ? b : a;
    const Rect& q = isEmpty(b) ? a : b;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float x0 = std::clamp(std::floor(std::min(p.minX(), q.minX())), 0.0f, fw);
    const float y0 = std::clamp(std::floor(std::min(p.minY(), q.minY())), 0.0f, fh);
    const float x1 = std::clamp(std::ceil(std::max(p.maxX(), q.maxX())), 0.0f, fw);
    const float y1 = std::clamp(std::ceil(std::max(p.maxY(), q.maxY())), 0.0f, fh);
    // Bounds wholly outside the texture clamp to one edge and come out empty.
    return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

// Every live render texture (game thread), the first made first: painted
// again in that order (one may show another). Never destroyed: a render
// texture may be freed during the program's exit.
std::vector<RenderTexture*>& targets() {
    static auto* all = new std::vector<RenderTexture*>();
    return *all;
}

}  // namespace

RenderTexture::RenderTexture() {
    targets().push_back(this);
}

void RenderTexture::forgetAllTargets() {
    for (RenderTexture* rt : targets()) {
        if (rt->drawingWith_) rt->drawingWith_ = nullptr;  // the frame it was drawn in is gone too
        rt->fbo_ = 0;
    }
}

void RenderTexture::restoreAllTargets() {
    for (RenderTexture* rt : targets()) rt->repaint();
}

void RenderTexture::keepAllPictures() {
    for (RenderTexture* rt : targets())
        if (!rt->log_.draws.empty()) rt->readBackIntoLog();
}

RenderTexture* RenderTexture::create(int w, int h) {
    if (w <= 0 || h <= 0) {
        log("RenderTexture: size %d x %d is empty", w, h);
        return nullptr;
    }
    RenderTexture* rt = new RenderTexture();  // registers it (a new context repaints it)
    rt->w_ = w;
    rt->h_ = h;
    rt->anchor_ = Vec2(0.5f, 0.5f);
    rt->transformChanged();
    rt->setContentSize(Size(static_cast<float>(w), static_cast<float>(h)));
    rt->texture_ = RefPtr<Texture>(Texture::createEmpty(w, h));
    // Framebuffer rows run bottom-up: the display sprite shows them flipped.
    rt->texture_->setVisibleRect(Rect());  // made transparent (ensureTarget)
    rt->sprite_ = Sprite::createWithTexture(rt->texture_.get());
    rt->sprite_->setFlippedY(true);
    rt->sprite_->setPosition(w * 0.5f, h * 0.5f);
    rt->addChild(rt->sprite_);
    rt->ensureTarget();
    rt->autorelease();
    return rt;
}

RenderTexture::~RenderTexture() {
    targets().erase(std::remove(targets().begin(), targets().end(), this), targets().end());
    if (fbo_ && isGLContextCurrent()) {
        GLuint f = fbo_;
        glDeleteFramebuffers(1, &f);
    }
}

bool RenderTexture::ensureTarget() {
    if (fbo_) return true;
    if (!isGLContextCurrent() || !texture_) return false;
    GLuint tex = texture_->glName();
    if (!tex) return false;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint f = 0;
    glGenFramebuffers(1, &f);
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTexture: cannot draw into a %d x %d texture", w_, h_);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glDeleteFramebuffers(1, &f);
        return false;
    }
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    fbo_ = f;
    return true;
}

void RenderTexture::begin() {
    if (drawingWith_) return;
    Renderer* r = Director::instance().getRenderer();
    if (!r || !(r->isReady() || r->init()) || !ensureTarget()) return;
    r->pushRenderTarget(fbo_, w_, h_, &log_);
    drawingWith_ = r;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (drawingWith_) drawingWith_->clear(r, g, b, a);
}

void RenderTexture::visit(Node* node) {
    if (!drawingWith_ || !node) return;
    node->visit(*drawingWith_, AffineTransform::identity());
}

void RenderTexture::end() {
    if (!drawingWith_) return;
    const Renderer::TargetChanges c = drawingWith_->popRenderTarget();
    drawingWith_ = nullptr;
    texture_->setVisibleRect(unitePixels(c.cleared ? Rect() : texture_->visibleRect(), c.drawn, w_, h_));
    // A long painting (a brush that went on for minutes) is folded into one
    // copy of the pixels, so the log stays small and repainting stays quick.
    if (log_.quads > kQuadsBeforeReadBack) readBackIntoLog();
}

std::vector<uint8_t> RenderTexture::framebufferRows() {
    std::vector<uint8_t> raw;
    if (!ensureTarget()) return raw;
    if (drawingWith_) drawingWith_->flush();
    raw.resize(static_cast<size_t>(w_) * h_ * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return raw;
}

void RenderTexture::readBackIntoLog() {
    std::vector<uint8_t> rows = framebufferRows();
    if (rows.empty()) return;  // no context: keep the drawing as it is
    log_.draws.clear();
    log_.quads = 0;
    log_.base = std::move(rows);
}

// In a new context: the framebuffer again, the picture at the start of the
// log, then every draw since, in order.
void RenderTexture::repaint() {
    Renderer* r = Director::instance().getRenderer();
    if (!r || !(r->isReady() || r->init()) || !ensureTarget()) return;
    if (!log_.base.empty()) {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, texture_->glName());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, log_.base.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }
    r->pushRenderTarget(fbo_, w_, h_);  // no log: these draws are in it already
    const float* c = log_.clearColor;
    if (log_.base.empty() && (c[0] != 0 || c[1] != 0 || c[2] != 0 || c[3] != 0)) {
        r->clear(c[0], c[1], c[2], c[3]);
    }
    for (const TargetLog::Draw& d : log_.draws) {
        if (d.scissored)
            r->pushScissor(Rect(static_cast<float>(d.sx), static_cast<float>(d.sy), static_cast<float>(d.sw),
                                static_cast<float>(d.sh)));
        r->drawQuads(d.texture.get(), d.blend, d.quads.data(), d.quads.size());
        if (d.scissored) r->popScissor();
    }
    r->popRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Call this outside an open pair, since its end() would close that pair.
    beginWithClear(r, g, b, a);
    end();
}

std::vector<uint8_t> RenderTexture::readPixels() {
    std::vector<uint8_t> raw = framebufferRows();
    std::vector<uint8_t> rows(raw.size());
    if (raw.empty()) return rows;
    const size_t stride = static_cast<size_t>(w_) * 4;
    for (int y = 0; y < h_; ++y) std::copy_n(raw.data() + (h_ - 1 - y) * stride, stride, rows.data() + y * stride);
    return rows;
}

bool RenderTexture::saveToFile(const std::string& path) {
    std::string full = path.empty() || path.front() == '/' ? path : dataPath(path);
    std::vector<uint8_t> px = readPixels();
    if (px.empty()) {
        log("RenderTexture: nothing to save to %s", full.c_str());
        return false;
    }
    // The stored colours are premultiplied but PNG holds straight alpha; the count is in pixels,
    // hence the division by 4.
    unpremultiplyAlpha(px.data(), px.size() / 4);
    return writePngRGBA(full, px.data(), w_, h_);
}

bool RenderTexture::toPng(std::vector<uint8_t>& png, std::string& why) {
    std::vector<uint8_t> px = readPixels();
    if (px.empty()) {
        png.clear();
        why = "no picture";
        return false;
    }
    unpremultiplyAlpha(px.data(), px.size() / 4);
    return encodePngRGBA(px.data(), w_, h_, png, why);
}

}  // namespace eng
