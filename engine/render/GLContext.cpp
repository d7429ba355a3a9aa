#include "engine/render/GLContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/LeakReports.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace eng {

namespace {
thread_local bool tHostContextCurrent = false;
}  // namespace

bool isGLContextCurrent() { return tHostContextCurrent || SDL_GL_GetCurrentContext() != nullptr; }

void setHostContextCurrent(bool current) { tHostContextCurrent = current; }

namespace {

// After no ES 2 context could be made: the version of the ES context the
// driver does offer (an ES 1 one), for the reason the player's parent reads.
std::string offeredVersion(SDL_Window* window) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GLContext old = SDL_GL_CreateContext(window);
    if (!old) return "";
    std::string version;
    if (SDL_GL_MakeCurrent(window, old) == 0)
        if (const GLubyte* v = glGetString(GL_VERSION)) version = reinterpret_cast<const char*>(v);
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(old);
    return version;
}

}  // namespace

std::unique_ptr<GLContext> GLContext::create(const Options& opts, Failure* failure, std::string* why) {
    auto fail = [&](Failure f, const std::string& reason) {
        log("GL: %s", reason.c_str());
        if (failure) *failure = f;
        if (why) *why = reason;
        return nullptr;
    };
    if (failure) *failure = Failure::None;
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(Failure::NoDisplay, std::string("cannot start video: ") + SDL_GetError());
    std::unique_ptr<GLContext> ctx(new GLContext());
    ctx->headless_ = opts.headless;

    // A high-DPI drawable where the screen has one (a window on a scaled
    // desktop, a page at a pixel ratio above 1): the drawable then has more
    // pixels than the window has points, and the frame loop maps touches
    // through the same scale. The page caps the ratio it reports.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= opts.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (opts.resizable && !opts.headless) flags |= SDL_WINDOW_RESIZABLE;

    // GL ES 2.0 first; then whatever ES version the driver offers.
    const int versions[][2] = {{2, 0}, {3, 0}, {0, 0}};
    std::string contextError;
    bool hadWindow = false;
    for (auto& v : versions) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        if (v[0]) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v[0]);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v[1]);
        }
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
        // A page's canvas without alpha is opaque to the browser's compositor,
        // which then neither blends it over the page nor draws what it hides
        // (a whole screen of fill each frame on a software rasteriser). The
        // game never reads the screen's alpha: a window shows it opaque too.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
#else
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        ctx->window_ = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        opts.width, opts.height, flags);
        if (!ctx->window_) {
            if (contextError.empty()) contextError = SDL_GetError();
            continue;
        }
        hadWindow = true;
        ctx->context_ = SDL_GL_CreateContext(ctx->window_);
        if (ctx->context_) break;
        contextError = SDL_GetError();
        if (&v == &versions[std::size(versions) - 1]) {
            // The last try: what does the driver offer instead?
            const std::string offered = offeredVersion(ctx->window_);
            if (!offered.empty())
                contextError = "the driver offers only " + offered + ", the game needs OpenGL ES 2.0 (" +
                               contextError + ")";
        }
        SDL_DestroyWindow(ctx->window_);
        ctx->window_ = nullptr;
    }
    if (!ctx->context_) {
        if (!hadWindow) return fail(Failure::NoDisplay, "cannot open a window: " + contextError);
        return fail(Failure::NoContext, "cannot create an OpenGL ES 2.0 context: " + contextError);
    }
    SDL_GL_MakeCurrent(ctx->window_, ctx->context_);
    keepLoadedLibrariesForLeakReports();
    SDL_GL_SetSwapInterval(opts.vsync && !opts.headless ? 1 : 0);
    if (const GLubyte* v = glGetString(GL_VERSION)) ctx->version_ = reinterpret_cast<const char*>(v);
    ctx->refreshSize();
    return ctx;
}

GLContext::~GLContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void GLContext::refreshSize() {
    SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
    if (pixelW_ <= 0 || pixelH_ <= 0) SDL_GetWindowSize(window_, &pixelW_, &pixelH_);
}

void GLContext::resize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    SDL_SetWindowSize(window_, w, h);
    refreshSize();
    if (!headless_) return;
    // The offscreen driver keeps the surface it made with the window: move
    // the context to a new hidden window of the new size.
    SDL_Window* fresh = SDL_CreateWindow(SDL_GetWindowTitle(window_), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         w, h, SDL_GetWindowFlags(window_) & (SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    if (!fresh || SDL_GL_MakeCurrent(fresh, context_) != 0) {
        if (fresh) SDL_DestroyWindow(fresh);
        SDL_GL_MakeCurrent(window_, context_);
        log("GL: cannot resize the offscreen surface to %d x %d: %s", w, h, SDL_GetError());
        refreshSize();
        return;
    }
    SDL_DestroyWindow(window_);
    window_ = fresh;
    refreshSize();
}

void GLContext::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

bool GLContext::driverOutOfMemory() {
    bool out = false;
    // Bounded: a lost context can report an error on every call.
    for (int i = 0; i < 16; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        if (e == GL_OUT_OF_MEMORY) out = true;
    }
    return out;
}

void GLContext::swap() { SDL_GL_SwapWindow(window_); }

std::vector<uint8_t> GLContext::readPixels(int x, int y, int w, int h) const {
    std::vector<uint8_t> rows;
    if (w <= 0 || h <= 0) return rows;
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows are bottom-up.
    rows.resize(raw.size());
    size_t stride = static_cast<size_t>(w) * 4;
    for (int r = 0; r < h; ++r)
        std::copy_n(raw.data() + (h - 1 - r) * stride, stride, rows.data() + r * stride);
    return rows;
}

bool GLContext::savePng(const std::string& path) const {
    std::vector<uint8_t> px = readPixels(0, 0, pixelW_, pixelH_);
    // The window is opaque: whatever blending left in the alpha channel is not shown.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return writePngRGBA(path, px.data(), pixelW_, pixelH_);
}

namespace {

// SDL_image's own file writer ignores failed writes (a full disk leaves a
// truncated picture and still reports success), so the picture is encoded
// into memory and written out here, where every write is checked.
struct PngBytes {
    std::vector<uint8_t> bytes;
    size_t at = 0;
};

size_t SDLCALL pngWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<PngBytes*>(rw->hidden.unknown.data1);
    const size_t n = size * count;
    if (out->at + n > out->bytes.size()) out->bytes.resize(out->at + n);
    std::copy_n(static_cast<const uint8_t*>(data), n, out->bytes.begin() + static_cast<std::ptrdiff_t>(out->at));
    out->at += n;
    return count;
}

Sint64 SDLCALL pngSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<PngBytes*>(rw->hidden.unknown.data1)->bytes.size());
}

Sint64 SDLCALL pngSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* out = static_cast<PngBytes*>(rw->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_CUR ? static_cast<Sint64>(out->at)
                        : whence == RW_SEEK_END ? static_cast<Sint64>(out->bytes.size())
                                                : 0;
    if (base + offset < 0) return SDL_SetError("seek before the start");
    out->at = static_cast<size_t>(base + offset);
    return base + offset;
}

size_t SDLCALL pngRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int SDLCALL pngClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

bool encodePngRGBA(const uint8_t* rgba, int w, int h, std::vector<uint8_t>& png, std::string& why) {
    png.clear();
    if (!rgba || w <= 0 || h <= 0) {
        why = "nothing to save";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* rw = s ? SDL_AllocRW() : nullptr;
    if (!rw) {
        why = SDL_GetError();
        if (s) SDL_FreeSurface(s);
        return false;
    }
    PngBytes out;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = pngSize;
    rw->seek = pngSeek;
    rw->read = pngRead;
    rw->write = pngWrite;
    rw->close = pngClose;
    const int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0 || out.bytes.empty()) {
        why = IMG_GetError();
        return false;
    }
    png = std::move(out.bytes);
    return true;
}

bool writePngRGBA(const std::string& path, const uint8_t* rgba, int w, int h) {
    std::vector<uint8_t> png;
    std::string why;
    if (!encodePngRGBA(rgba, w, h, png, why)) {
        log("PNG: cannot save %s: %s", path.c_str(), why.c_str());
        return false;
    }
    // Through a temporary of its own, renamed into place.
    if (!writeFileAtomically(path, png.data(), png.size(), why)) {
        log("PNG: cannot save %s: %s", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
