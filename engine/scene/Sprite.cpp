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
    updateTexCoords();
}

void Sprite::setFlippedX(bool f) {
    if (flipX_ == f) return;
    flipX_ = f;
    updateTexCoords();
}

void Sprite::setFlippedY(bool f) {
    if (flipY_ == f) return;
    flipY_ = f;
    updateTexCoords();
}

void Sprite::updateTexCoords() {
    Texture* tex = texture_.get();
    if (!tex || tex->pixelsWide() <= 0 || tex->pixelsHigh() <= 0) {
        u0_ = v0_ = u1_ = v1_ = 0;
        return;
    }
    const float tw = static_cast<float>(tex->pixelsWide()), th = static_cast<float>(tex->pixelsHigh());
    u0_ = rect_.minX() / tw;
    u1_ = rect_.maxX() / tw;
    v0_ = rect_.minY() / th;  // v0: top row of the picture
    v1_ = rect_.maxY() / th;
    if (flipX_) std::swap(u0_, u1_);
    if (flipY_) std::swap(v0_, v1_);
}

void Sprite::writeQuad(Quad& q, const AffineTransform& m) const {
    const uint32_t key = static_cast<uint32_t>(color_.r) | static_cast<uint32_t>(color_.g) << 8 |
                         static_cast<uint32_t>(color_.b) << 16 | static_cast<uint32_t>(opacity_) << 24;
    if (key != colorKey_) {
        premultipliedColor(color_, opacity_, vertexColor_);
        colorKey_ = key;
    }
    eng::fillQuad(q, m, 0, 0, contentSize_.width, contentSize_.height, u0_, v0_, u1_, v1_, vertexColor_);
}

bool Sprite::fillQuad(Quad& q, const AffineTransform& m) const {
    if (!texture_.get() || contentSize_.width <= 0 || contentSize_.height <= 0) return false;
    writeQuad(q, m);
    return true;
}

void Sprite::visit(Renderer& r, const AffineTransform& parentToWorld) {
    if (!children_.empty()) {
        Node::visit(r, parentToWorld);
        return;
    }
    Texture* tex = texture_.get();
    if (!visible_ || !tex || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    if (Quad* q = r.allocQuad(tex, blend_)) writeQuad(*q, parentToWorld * nodeToParentTransform());
}

void Sprite::draw(Renderer& r, const AffineTransform& nodeToWorld) {
    Texture* tex = texture_.get();
    if (!tex || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    if (Quad* q = r.allocQuad(tex, blend_)) writeQuad(*q, nodeToWorld);
}

}  // namespace eng
