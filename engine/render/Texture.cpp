#include "engine/render/Texture.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/render/GLContext.h"
#include "engine/platform/Files.h"
#include "engine/platform/Memory.h"

namespace eng {

namespace {

Image imageFromSurface(SDL_Surface* loaded, std::string* error) {
    Image img;
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return img;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        if (error) *error = SDL_GetError();
        return img;
    }
    if (s->w > 0 && s->h > 0) {
        try {
            img.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
        } catch (const std::bad_alloc&) {
            if (error) *error = "not enough memory for " + std::to_string(s->w) + " x " + std::to_string(s->h) + " pixels";
            SDL_FreeSurface(s);
            return {};
        }
        img.width = s->w;
        img.height = s->h;
        SDL_LockSurface(s);
        const size_t row = static_cast<size_t>(s->w) * 4;
        for (int y = 0; y < s->h; ++y)
            std::memcpy(img.rgba.data() + y * row, static_cast<const uint8_t*>(s->pixels) + y * s->pitch, row);
        SDL_UnlockSurface(s);
    } else if (error) {
        *error = "empty picture";
    }
    SDL_FreeSurface(s);
    return img;
}

bool haveContext() { return isGLContextCurrent(); }

// The bounds of the pixels whose alpha is not zero; empty when there are none.
Rect visibleBounds(const Image& img) {
    const int w = img.width, h = img.height;
    const size_t stride = static_cast<size_t>(w) * 4;
    // Too few bytes for the stated size: the whole picture is reported visible instead of reading
    // past the end.
    if (img.rgba.size() < stride * static_cast<size_t>(h)) return Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    auto alpha = [&](int x, int y) { return img.rgba[y * stride + static_cast<size_t>(x) * 4 + 3]; };
    auto rowVisible = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (alpha(x, y)) return true;
        return false;
    };
    int y0 = 0, y1 = h;
    while (y0 < h && !rowVisible(y0)) ++y0;
    // Past this point row y0 has a visible pixel, so the loop below that trims the bottom stops
    // there at the latest.
    if (y0 == h) return Rect();
    while (!rowVisible(y1 - 1)) --y1;
    // Per row only the columns not yet known to be inside: an opaque picture
    // costs a pixel or two a row.
    int x0 = w, x1 = 0;
    // x1 is one past the last visible column. If the visible pixels of a 10 wide picture span
    // columns 3 to 6, x0 ends at 3 and x1 at 7, so the width is 4.
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < x0; ++x)
            if (alpha(x, y)) {
                x0 = x;
                break;
            }
        for (int x = w - 1; x >= x1; --x)
            if (alpha(x, y)) {
                x1 = x + 1;
                break;
            }
    }
    return Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                static_cast<float>(y1 - y0));
}

// Without a context: a limit every desktop and phone GPU of our targets meets.
constexpr int kTextureSideWithoutGL = 8192;

// Built from single bytes, so it works for any alignment and byte order: 0, 0, 4, 0 gives 1024.
uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t bigEndian16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | uint32_t(p[1]); }

enum class Header {
    Size,     // the picture's size, read from its header
    Unknown,  // another format: its size is known once it is decoded
    Broken,   // a PNG or JPEG whose header says no size
};

// The size a PNG (signature, then the IHDR chunk) or a JPEG (the first
// start-of-frame segment) declares, read without decoding anything.
Header declaredSize(const uint8_t* p, size_t n, uint32_t& w, uint32_t& h) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 8 && std::memcmp(p, kPng, 8) == 0) {
        if (n < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) return Header::Broken;
        w = bigEndian32(p + 16);
        h = bigEndian32(p + 20);
        return Header::Size;
    }
    if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) {
        size_t i = 2;
        while (i + 4 <= n) {
            if (p[i] != 0xFF) return Header::Broken;  // segments follow one another
            const uint8_t marker = p[i + 1];
            if (marker == 0xFF) {  // fill byte
                ++i;
                continue;
            }
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
                i += 2;
                continue;
            }
            if (marker == 0xD9 || marker == 0xDA) return Header::Broken;  // the end, or a scan, before any frame
            const size_t length = bigEndian16(p + i + 2);
            if (length < 2) return Header::Broken;
            // Start of frame: every 0xC0..0xCF but the tables (C4, CC) and the extension (C8).
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                if (i + 9 > n || length < 7) return Header::Broken;
                h = bigEndian16(p + i + 5);
                w = bigEndian16(p + i + 7);
                return Header::Size;
            }
            i += 2 + length;
        }
        return Header::Broken;
    }
    return Header::Unknown;
}

// Why a picture of w x h pixels is refused; empty when it is not.
std::string tooManyPixels(uint64_t w, uint64_t h) {
    const uint64_t side = static_cast<uint64_t>(maxTextureSide());
    if (w > side || h > side)
        return std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " + std::to_string(side) +
               " a side a texture can have";
    if (w * h > limits::kPicturePixels)
        return std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
               std::to_string(limits::kPicturePixels) + " a picture may have";
    return "";
}

}  // namespace

// Asks the driver anew at each call, so the answer can change once a context is current.
int maxTextureSide() {
    if (!haveContext()) return kTextureSideWithoutGL;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    return maxSize > 0 ? maxSize : kTextureSideWithoutGL;
}

Image loadImageFile(const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (readRegularFile(path, limits::kPicture, bytes, why) != ReadStatus::Ok) {
        if (error) *error = why;
        return {};
    }
    if (bytes.empty()) {
        if (error) *error = "an empty file";
        return {};
    }
    return loadImageMemory(bytes.data(), bytes.size(), error);
}

Image loadImageMemory(const uint8_t* bytes, size_t size, std::string* error) {
    if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        if (error) *error = "no data";
        return {};
    }
    // Refused before it is decoded: a small file can declare a huge picture.
    uint32_t w = 0, h = 0;
    const Header header = declaredSize(bytes, size, w, h);
    std::string refused = header == Header::Size ? tooManyPixels(w, h) : "";
    if (header == Header::Broken) refused = "no picture size in its header";
    // Decoded, converted and copied for GL: four times its pixels at the height of it.
    if (refused.empty() && header == Header::Size) roomFor(size_t{16} * w * h, refused);
    if (!refused.empty()) {
        if (error) *error = refused;
        return {};
    }
    try {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
        if (!rw) {
            if (error) *error = SDL_GetError();
            return {};
        }
        Image img = imageFromSurface(IMG_Load_RW(rw, 1), error);
        // Formats without a header read above are held to the same sizes once decoded.
        if (header == Header::Unknown && !img.empty()) refused = tooManyPixels(img.width, img.height);
        if (!refused.empty()) {
            if (error) *error = refused;
            return {};
        }
        return img;
    } catch (const std::bad_alloc&) {
        // No room for it (a small machine): left out like a broken picture.
        if (error) *error = "not enough memory to decode it";
        return {};
    }
}

// Adding 127 before dividing by 255 rounds to the nearest value: 200 at alpha 128 gives 25727 /
// 255 = 100. Opaque pixels would not change and are skipped.
void premultiplyAlpha(Image& img) {
    uint8_t* p = img.rgba.data();
    for (size_t i = 0, n = img.rgba.size(); i + 3 < n; i += 4) {
        unsigned a = p[i + 3];
        if (a == 255) continue;
        p[i] = static_cast<uint8_t>((p[i] * a + 127) / 255);
        p[i + 1] = static_cast<uint8_t>((p[i + 1] * a + 127) / 255);
        p[i + 2] = static_cast<uint8_t>((p[i + 2] * a + 127) / 255);
    }
}

// Not an exact inverse, since rounding has lost detail: 100 at alpha 128 comes back as 199, not
// 200. Alpha 0 holds no colour to recover and gives black.
void unpremultiplyAlpha(uint8_t* p, size_t pixels) {
    for (size_t i = 0; i < pixels * 4; i += 4) {
        unsigned a = p[i + 3];
        if (a == 255) continue;
        if (a == 0) {
            p[i] = p[i + 1] = p[i + 2] = 0;
            continue;
        }
        // A channel larger than its alpha would overflow a byte: 200 at alpha 100 works out as 510
        // and is capped at 255.
        for (int c = 0; c < 3; ++c) p[i + c] = static_cast<uint8_t>(std::min(255u, (p[i + c] * 255u + a / 2) / a));
    }
}

namespace {
// Every live texture, so that all of them forget their GL names at once when
// the context goes. Textures are made and freed on the game's thread; the
// lock keeps a stray one elsewhere (a test's worker) from corrupting the set.
// Never destroyed: the texture cache frees its textures during the
// program's exit, after statics made later than it are gone.
std::mutex& registryMutex() {
    static auto* mu = new std::mutex();
    return *mu;
}
std::unordered_set<Texture*>& registry() {
    static auto* all = new std::unordered_set<Texture*>();
    return *all;
}
}  // namespace

namespace {
std::atomic<uint64_t> gTextureSerials{0};
}

Texture::Texture() : serial_(++gTextureSerials) {
    std::lock_guard lock(registryMutex());
    registry().insert(this);
}

void Texture::forgetAllGLNames() {
    std::lock_guard lock(registryMutex());
    for (Texture* t : registry()) {
        t->id_ = 0;
        t->needsUpload_ = true;
    }
}

size_t Texture::liveCount() {
    std::lock_guard lock(registryMutex());
    return registry().size();
}

Texture* Texture::createWithImage(Image img, const std::string& name) {
    if (img.empty()) return nullptr;
    premultiplyAlpha(img);
    Texture* t = new Texture();
    t->width_ = img.width;
    t->height_ = img.height;
    t->name_ = name;
    t->visible_ = visibleBounds(img);
    t->opaque_ = true;
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != 255) {
            t->opaque_ = false;
            break;
        }
    t->pending_ = std::move(img.rgba);
    t->madeFromPixels_ = true;
    t->needsUpload_ = true;
    t->autorelease();
    return t;
}

Texture* Texture::createEmpty(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    Texture* t = new Texture();
    t->width_ = w;
    t->height_ = h;
    t->visible_ = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    // pending_ stays empty, so upload() passes a null pointer and GL reserves the storage without
    // filling it.
    t->needsUpload_ = true;
    t->autorelease();
    return t;
}

Texture::~Texture() {
    {
        std::lock_guard lock(registryMutex());
        registry().erase(this);
    }
    if (id_ && haveContext()) {
        GLuint id = id_;
        glDeleteTextures(1, &id);
    }
}

// Before an upload after a loss of the context: the pixels from the file,
// else the kept copy. A file that cannot be read any more gives a
// transparent picture of the same size (and one log line), never a crash.
void Texture::loadPixelsAgain() {
    if (!pending_.empty() || !madeFromPixels_) return;
    if (!sourceFile_.empty()) {
        std::string error;
        Image img = loadImageFile(sourceFile_, &error);
        if (img.width == width_ && img.height == height_) {
            premultiplyAlpha(img);
            pending_ = std::move(img.rgba);
            return;
        }
        log("Texture: cannot load \"%s\" again: %s", sourceFile_.c_str(),
            error.empty() ? "the picture changed size" : error.c_str());
        pending_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
        return;
    }
    pending_ = kept_;
}

// Without a context needsUpload_ stays set, so a later call tries again. allocQuads() in the
// renderer takes 0 as nothing to draw.
uint32_t Texture::glName() {
    if (needsUpload_) upload();
    return id_;
}

bool Texture::upload() {
    if (!haveContext()) return false;
    loadPixelsAgain();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0 && (width_ > maxSize || height_ > maxSize)) {
        log("Texture: \"%s\" is %d x %d, more than the %d pixels GL allows", name_.c_str(), width_, height_, maxSize);
        needsUpload_ = false;
        std::vector<uint8_t>().swap(pending_);
        return false;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    if (!id) return false;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pending_.empty() ? nullptr : pending_.data());
    id_ = id;
    serial_ = ++gTextureSerials;
    needsUpload_ = false;
    // A picture without a file to read again from keeps its pixels for the
    // next context.
    if (madeFromPixels_ && sourceFile_.empty() && kept_.empty()) kept_.swap(pending_);
    std::vector<uint8_t>().swap(pending_);
    return true;
}

}  // namespace eng
