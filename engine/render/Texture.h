#pragma once
// A GL texture with premultiplied alpha. Pixels are decoded at once (so the
// size is known even before a GL context exists) and handed to GL on first use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

// Decoded picture: RGBA rows top-down, straight (not premultiplied) alpha.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
};
// PNG, JPEG and the other formats SDL_image reads. An empty image (and
// `error` filled) when the file is missing or broken.
// A PNG or JPEG larger than maxTextureSide() a side, or of more than
// limits::kPicturePixels pixels, is refused from its header before it is
// decoded (a small file can hold a huge picture), with the reason in
// `error`; other formats are held to the same sizes once decoded. So is one
// that memory cannot be had for (a small machine): never an exception.
Image loadImageFile(const std::string& path, std::string* error = nullptr);
Image loadImageMemory(const uint8_t* bytes, size_t size, std::string* error = nullptr);
// The GL texture limit of the current context, or 8192 without one.
int maxTextureSide();
void premultiplyAlpha(Image& img);
void unpremultiplyAlpha(uint8_t* rgba, size_t pixels);

class Texture : public Ref {
public:
    // Autoreleased. Premultiplies the image; null for an empty image.
    static Texture* createWithImage(Image img, const std::string& name = "");
    // Autoreleased, uninitialised pixels (render targets).
    static Texture* createEmpty(int w, int h);
    ~Texture() override;

    // GL name; uploads the pixels the first time (0 without a GL context).
    uint32_t glName();

    // Losing the GL context. Every texture forgets its GL name (never
    // deleting it: it belongs to no context any more) and, on its next use
    // in the new context, uploads its pixels again from its source: the
    // resource file it came from, or for a texture made from pixels (a
    // label's text, a particle file's picture) the copy it keeps. A render
    // target's texture comes back transparent: its owner repaints it.
    static void forgetAllGLNames();
    // Textures alive now (for the tests of the above).
    static size_t liveCount();
    // The file the pixels can be read again from (full path). A texture
    // without one keeps a copy of its pixels after the upload.
    void setSourceFile(const std::string& path) { sourceFile_ = path; }
    const std::string& sourceFile() const { return sourceFile_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // One texture pixel is one design point.
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // The file name the picture was loaded from (empty for made textures).
    const std::string& fileName() const { return name_; }
    bool hasPremultipliedAlpha() const { return true; }
    // The smallest rectangle outside which every pixel is fully transparent,
    // in texture pixels from the first row GL holds (a picture's top row);
    // empty when the whole texture is transparent. Drawing leaves out what
    // lies outside. A picture's is found when it is made; a made texture's
    // is the whole texture until its owner (a render texture) says otherwise.
    const Rect& visibleRect() const { return visible_; }
    void setVisibleRect(const Rect& r) { visible_ = r; }
    // A number no other texture of this run has had; a new one each time the
    // pixels go to GL again. Two frames drawn with the same serials drew the
    // same pictures (a GL name may be reused by a later texture).
    uint64_t serial() const { return serial_; }
    // Every pixel fully opaque (a picture's, found when it is made; never a
    // render target's): drawn over whatever, it hides it whole.
    bool isOpaque() const { return opaque_; }

private:
    friend class TextureCache;
    Texture();
    bool upload();
    void loadPixelsAgain();

    uint32_t id_ = 0;
    uint64_t serial_ = 0;
    int width_ = 0, height_ = 0;
    std::string name_;
    Rect visible_;
    std::vector<uint8_t> pending_;  // premultiplied pixels waiting for GL
    std::vector<uint8_t> kept_;     // the same after the upload, for a texture with no source file
    std::string sourceFile_;
    bool madeFromPixels_ = false;
    bool opaque_ = false;  // not a render target's
    bool needsUpload_ = false;
};

}  // namespace eng
