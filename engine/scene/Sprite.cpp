#include "engine/scene/Sprite.h"

#include "engine/render/TextureCache.h"

namespace eng {

Sprite* Sprite::create() { return createAuto<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = new Sprite();
    s->initWithFile(file);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* tex) {
    Sprite* s = new Sprite();
    s->initWithTexture(tex, tex ? Rect(0, 0, tex->getContentSize().width, tex->getContentSize().height) : Rect());
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* tex, const Rect& rect) {
    Sprite* s = new Sprite();
    s->initWithTexture(tex, rect);
    s->autorelease();
    return s;
}

bool Sprite::init() {
    anchor_ = Vec2(0.5f, 0.5f);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    init();
    setTexture(file);
    return texture_.get() != nullptr;
}

bool Sprite::initWithTexture(Texture* tex, const Rect& rect) {
    init();
    texture_ = RefPtr<Texture>(tex);
    file_ = tex ? tex->fileName() : std::string();
    setTextureRect(tex ? rect : Rect());
    return tex != nullptr;
}

void Sprite::setTexture(const std::string& file) {
    Texture* tex = TextureCache::instance().addImage(file);
    setTexture(tex);
    file_ = file;
}

void Sprite::setTexture(Texture* tex) {
    texture_ = RefPtr<Texture>(tex);
    file_ = tex ? tex->fileName() : std::string();
    Size s = tex ? tex->getContentSize() : Size();
    setTextureRect(Rect(0, 0, s.width, s.height));
}

void Sprite::setDisplayFrame(Texture* tex, const std::string& fileName) {
    setTexture(tex);
    file_ = fileName;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

bool Sprite::fillQuad(Quad& q, const AffineTransform& m) const {
    Texture* tex = texture_.get();
    if (!tex || contentSize_.width <= 0 || contentSize_.height <= 0) return false;
    const float tw = static_cast<float>(tex->pixelsWide()), th = static_cast<float>(tex->pixelsHigh());
    float u0 = rect_.minX() / tw, u1 = rect_.maxX() / tw;
    float v0 = rect_.minY() / th, v1 = rect_.maxY() / th;  // v0: top row of the picture
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    uint8_t c[4];
    premultipliedColor(color_, opacity_, c);
    eng::fillQuad(q, m, 0, 0, contentSize_.width, contentSize_.height, u0, v0, u1, v1, c);
    return true;
}

void Sprite::draw(Renderer& r, const AffineTransform& nodeToWorld) {
    Texture* tex = texture_.get();
    if (!tex || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    if (Quad* q = r.allocQuad(tex, blend_)) fillQuad(*q, nodeToWorld);
}

}  // namespace eng
