/*
 * Shows a rectangle of a texture as one textured, tinted quad. Changes of texture, rectangle or
 * flip end in updateTexCoords(), which computes the full texture coordinates and makes the cached
 * shape stale. At draw time shapeFor() reuses or finds the shape (nothing, the whole rectangle or
 * just its visible part), and writeQuad() turns it into corners and coordinates. Shape, visible
 * part and vertex colour are mutable caches, so even the const drawing methods write to the
 * sprite.
 */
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

// The anchor field is written directly, so transformChanged() has to follow. Both initWith methods
// run this before they set a picture.
bool Sprite::init() {
    anchor_ = Vec2(0.5f, 0.5f);
    transformChanged();
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    init();
    setTexture(file);
    return texture_.get() != nullptr;
}

// A null texture returns false but still leaves an initialised sprite with an empty rectangle,
// which the create functions hand out regardless of the result.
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
    // Must come after setTexture(tex), which replaces file_ with the texture's own name, or
    // empties it for null.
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
    shapeBlend_ = BlendFunc{0xFFFF, 0xFFFF};  // the shape is found again at the next draw
    Texture* tex = texture_.get();
    if (!tex || tex->pixelsWide() <= 0 || tex->pixelsHigh() <= 0) {
        u0_ = v0_ = u1_ = v1_ = 0;
        return;
    }
    const float tw = static_cast<float>(tex->pixelsWide()), th = static_cast<float>(tex->pixelsHigh());
    // A rectangle at x 64, 32 wide, in a texture 256 wide gives u0 = 0.25 and u1 = 0.375; a
    // horizontal flip swaps the two.
    u0_ = rect_.minX() / tw;
    u1_ = rect_.maxX() / tw;
    v0_ = rect_.minY() / th;  // v0: top row of the picture
    v1_ = rect_.maxY() / th;
    if (flipX_) std::swap(u0_, u1_);
    if (flipY_) std::swap(v0_, v1_);
    partMadeFor_ = Rect(0, 0, -1, -1);  // the visible part follows at the next draw
}

namespace {

// Whether a draw with this blend leaves the pixels under fully transparent
// texels as they are. Such a texel is all zero (premultiplied), so the
// source term is zero whatever its factor; the destination's must be one.
bool keepsWhatTransparentCovers(const BlendFunc& b) {
    return b.dst == BlendFunc::ONE || b.dst == BlendFunc::ONE_MINUS_SRC_ALPHA || b.dst == BlendFunc::ONE_MINUS_SRC_COLOR;
}

}  // namespace

Sprite::Shape Sprite::findShape(const BlendFunc& blend) const {
    Texture* tex = texture_.get();
    // Returns without storing the cache keys, so a sprite with no texture or no area comes through
    // here again at its next draw.
    if (!tex || contentSize_.width <= 0 || contentSize_.height <= 0) return Shape::Nothing;
    const Rect& visible = tex->visibleRect();
    // With other destination factors even transparent texels change the target, so the whole
    // rectangle must be drawn. An empty rectangle also stops here, which keeps updateVisiblePart()
    // from dividing by zero.
    if (!keepsWhatTransparentCovers(blend) || rect_.size.width <= 0 || rect_.size.height <= 0) {
        shape_ = Shape::Whole;
    } else {
        // The part depends on neither blend nor content size, so a change of those alone does not
        // recompute it; writeQuad() scales its fractions to the current size.
        if (!(visible == partMadeFor_)) updateVisiblePart(visible);
        shape_ = part_.shape;
    }
    shapeBlend_ = blend;
    shapeMadeFor_ = visible;
    shapeSize_ = contentSize_;
    return shape_;
}

void Sprite::updateVisiblePart(const Rect& visible) const {
    // Recorded before the early returns, so that a result of Nothing is remembered too.
    partMadeFor_ = visible;
    VisiblePart& p = part_;
    p = VisiblePart{};
    if (visible.size.width <= 0 || visible.size.height <= 0) {
        p.shape = Shape::Nothing;
        return;
    }
    // A linear filter reads the texels within one of a point: one
    // transparent texel stays around the visible ones.
    const float rw = rect_.size.width, rh = rect_.size.height;
    // For a rectangle at x 100, 50 wide, and visible columns 110 to 130: left = (109 - 100) / 50 =
    // 0.18 and right = (131 - 100) / 50 = 0.62.
    p.left = std::max(0.0f, (visible.minX() - 1 - rect_.minX()) / rw);
    p.right = std::min(1.0f, (visible.maxX() + 1 - rect_.minX()) / rw);
    p.top = std::max(0.0f, (visible.minY() - 1 - rect_.minY()) / rh);
    p.bottom = std::min(1.0f, (visible.maxY() + 1 - rect_.minY()) / rh);
    // Visible pixels wholly outside this rectangle make the clamped edges cross: columns 0 to 20
    // in the example above give left 0 and right -1.58.
    if (p.right <= p.left || p.bottom <= p.top) {
        p.shape = Shape::Nothing;
        return;
    }
    if (p.left == 0 && p.right == 1 && p.top == 0 && p.bottom == 1) return;  // the whole rectangle shows
    p.shape = Shape::Visible;
    Texture* tex = texture_.get();
    const float tw = static_cast<float>(tex->pixelsWide()), th = static_cast<float>(tex->pixelsHigh());
    p.u0 = (rect_.minX() + p.left * rw) / tw;
    p.u1 = (rect_.minX() + p.right * rw) / tw;
    p.v0 = (rect_.minY() + p.top * rh) / th;  // v0: the upper row
    p.v1 = (rect_.minY() + p.bottom * rh) / th;
    // Only the coordinates are swapped; left, right, top and bottom stay in picture order, and
    // writeQuad() mirrors the positions.
    if (flipX_) std::swap(p.u0, p.u1);
    if (flipY_) std::swap(p.v0, p.v1);
}

[[gnu::always_inline]] inline void Sprite::writeQuad(Quad& q, const AffineTransform& m, Shape shape) const {
    const uint32_t key = static_cast<uint32_t>(color_.r) | static_cast<uint32_t>(color_.g) << 8 |
                         static_cast<uint32_t>(color_.b) << 16 | static_cast<uint32_t>(opacity_) << 24;
    if (key != colorKey_) {
        premultipliedColor(color_, opacity_, vertexColor_);
        colorKey_ = key;
    }
    const float w = contentSize_.width, h = contentSize_.height;
    if (shape == Shape::Whole) {
        eng::fillQuad(q, m, 0, 0, w, h, u0_, v0_, u1_, v1_, vertexColor_);
        return;
    }
    // Node space: x runs along the columns (backwards when flipped), y up
    // from the bottom row (down from the top row when flipped).
    const VisiblePart& p = part_;
    // With w = 50, left 0.18 and right 0.62 the quad spans x 9 to 31, or 19 to 41 when flipped.
    const float x0 = (flipX_ ? 1 - p.right : p.left) * w, x1 = (flipX_ ? 1 - p.left : p.right) * w;
    const float y0 = (flipY_ ? p.top : 1 - p.bottom) * h, y1 = (flipY_ ? p.bottom : 1 - p.top) * h;
    eng::fillQuad(q, m, x0, y0, x1, y1, p.u0, p.v0, p.u1, p.v1, vertexColor_);
}

// On false q is left untouched, so the caller must not use it.
bool Sprite::fillQuad(Quad& q, const AffineTransform& m, const BlendFunc& blend) const {
    const Shape shape = shapeFor(blend);
    if (shape == Shape::Nothing) return false;
    writeQuad(q, m, shape);
    return true;
}

void Sprite::visit(Renderer& r, const AffineTransform& parentToWorld) {
    if (!children_.empty()) {
        Node::visit(r, parentToWorld);
        return;
    }
    if (!visible_) return;
    const Shape shape = shapeFor(blend_);
    if (shape == Shape::Nothing) return;
    // The world transform is worked out only once a quad has been obtained; a null from
    // allocQuad() skips the sprite.
    if (Quad* q = r.allocQuad(texture_.get(), blend_)) writeQuad(*q, worldTransformUnder(parentToWorld), shape);
}

// Takes the node's own world transform, whereas visit() gets the parent's and has to combine it
// first.
void Sprite::draw(Renderer& r, const AffineTransform& nodeToWorld) {
    const Shape shape = shapeFor(blend_);
    if (shape == Shape::Nothing) return;
    if (Quad* q = r.allocQuad(texture_.get(), blend_)) writeQuad(*q, nodeToWorld, shape);
}

}  // namespace eng
