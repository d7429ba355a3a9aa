#pragma once
// A picture on the stage. Content size = the picture's (or the texture
// rectangle's) size, anchor (0.5, 0.5). A missing picture gives an empty
// sprite of size (0, 0) that draws nothing but keeps the file name for the dump.
#include <cstring>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
public:
    // Never null: a picture that cannot be loaded gives an empty sprite.
    static Sprite* create(const std::string& file);
    static Sprite* create();
    static Sprite* createWithTexture(Texture* tex);
    static Sprite* createWithTexture(Texture* tex, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* tex, const Rect& rect);
    const char* typeName() const override { return "Sprite"; }

    // Shows another picture; the content size follows it.
    void setTexture(const std::string& file);
    void setTexture(Texture* tex);
    // Shows a picture already looked up (null: nothing) under the name the
    // game knows it by (frame animations).
    void setDisplayFrame(Texture* tex, const std::string& fileName);
    Texture* getTexture() const { return texture_.get(); }
    // The part of the texture shown, in texture pixels from its top-left
    // corner; the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    // The file name as the game asked for it (also when it was missing).
    const std::string& getFileName() const { return file_; }

    void setFlippedX(bool f) override;
    void setFlippedY(bool f) override;
    bool isFlippedX() const override { return flipX_; }
    bool isFlippedY() const override { return flipY_; }

    // A sprite without children is drawn straight from visit (no second
    // virtual call); draw is final so that path can never skip an override.
    void visit(Renderer& r, const AffineTransform& parentToWorld) override;
    void draw(Renderer& r, const AffineTransform& nodeToWorld) final;
    // Writes this sprite's quad (texture coordinates, premultiplied colour,
    // corners under m) for a draw with `blend` (by default its own). Where
    // the blend leaves what lies under transparent pixels alone, the quad
    // covers only the picture's visible rectangle and one pixel around it
    // (for the filtering): the same picture on screen, less for the
    // rasteriser to fill. False when there is nothing to draw.
    bool fillQuad(Quad& q, const AffineTransform& m) const { return fillQuad(q, m, blend_); }
    bool fillQuad(Quad& q, const AffineTransform& m, const BlendFunc& blend) const;

protected:
    const char* dumpTextureName() const override { return file_.empty() ? nullptr : file_.c_str(); }

    RefPtr<Texture> texture_;
    Rect rect_;
    std::string file_;
    bool flipX_ = false, flipY_ = false;

private:
    // Drawing a sprite every frame only transforms its corners: the texture
    // coordinates follow the picture, the rectangle and the flips (set by
    // their setters), the vertex colour follows the tint and the opacity
    // (remade when either differs from what it was made from).
    // The part of the texture rectangle drawn is made when the texture's
    // visible rectangle differs from the one it was made for (a render
    // texture's changes as it is drawn into).
    enum class Shape { Nothing, Whole, Visible };
    // The shape of the last draw again when its blend, the texture's visible
    // rectangle and the size are the same (the rectangle and flips reset it).
    Shape shapeFor(const BlendFunc& blend) const {
        const Texture* tex = texture_.get();
        if (tex && blend == shapeBlend_ && std::memcmp(&tex->visibleRect(), &shapeMadeFor_, sizeof(Rect)) == 0 &&
            std::memcmp(&contentSize_, &shapeSize_, sizeof(Size)) == 0)
            return shape_;
        return findShape(blend);
    }
    Shape findShape(const BlendFunc& blend) const;
    void updateVisiblePart(const Rect& visible) const;
    void updateTexCoords();
    void writeQuad(Quad& q, const AffineTransform& m, Shape shape) const;
    float u0_ = 0, v0_ = 0, u1_ = 0, v1_ = 0;
    // The visible part as fractions of the rectangle (left, right of its
    // columns, top, bottom of its rows) and its texture coordinates.
    struct VisiblePart {
        float left = 0, right = 1, top = 0, bottom = 1;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        Shape shape = Shape::Whole;
    };
    mutable VisiblePart part_;
    mutable Rect partMadeFor_{0, 0, -1, -1};  // no texture's: made at the first draw
    mutable BlendFunc shapeBlend_{0xFFFF, 0xFFFF};  // none: found at the next draw
    mutable Rect shapeMadeFor_;
    mutable Size shapeSize_;
    mutable Shape shape_ = Shape::Nothing;
    mutable uint32_t colorKey_ = 0xFFFFFFFFu;  // tint r, g, b and opacity it was made from; white, opaque
    mutable uint8_t vertexColor_[4] = {255, 255, 255, 255};
};

}  // namespace eng
