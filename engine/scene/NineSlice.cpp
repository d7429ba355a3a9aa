#include "engine/scene/NineSlice.h"

#include <algorithm>

#include "engine/render/TextureCache.h"

namespace eng {

NineSlice* NineSlice::create(const std::string& file, const Rect& capInsets) {
    NineSlice* n = createWithTexture(TextureCache::instance().addImage(file), capInsets);
    n->file_ = file;
    return n;
}

NineSlice* NineSlice::createWithTexture(Texture* tex, const Rect& capInsets) {
    NineSlice* n = new NineSlice();
    n->anchor_ = Vec2(0.5f, 0.5f);
    n->transformChanged();
    n->texture_ = RefPtr<Texture>(tex);
    if (tex) {
        n->file_ = tex->fileName();
        n->setContentSize(tex->getContentSize());
    }
    n->insets_ = capInsets;
    n->autorelease();
    return n;
}

size_t NineSlice::fillQuads(Quad out[9], const AffineTransform& m) const {
    Texture* tex = texture_.get();
    const float W = contentSize_.width, H = contentSize_.height;
    if (!tex || W <= 0 || H <= 0) return 0;
    const float tw = static_cast<float>(tex->pixelsWide()), th = static_cast<float>(tex->pixelsHigh());
    Rect c = insets_;
    if (c.size.width <= 0 && c.size.height <= 0 && c.origin.x <= 0 && c.origin.y <= 0) c = Rect(tw / 3, th / 3, tw / 3, th / 3);
    // Caps in picture pixels, clamped to the picture.
    float left = std::clamp(c.minX(), 0.0f, tw), right = std::clamp(tw - c.maxX(), 0.0f, tw - left);
    float top = std::clamp(c.minY(), 0.0f, th), bottom = std::clamp(th - c.maxY(), 0.0f, th - top);
    // Drawn caps: their own size, shrunk together when the node is smaller than both.
    float dl = left, dr = right, dt = top, db = bottom;
    if (dl + dr > W) { float k = W / (dl + dr); dl *= k; dr *= k; }
    if (dt + db > H) { float k = H / (dt + db); dt *= k; db *= k; }
    const float xs[4] = {0, dl, W - dr, W};
    const float ys[4] = {0, db, H - dt, H};  // bottom to top
    // The stretched bands sample from texel centre to texel centre, so a
    // one-pixel centre stretches as that pixel instead of blending into the caps.
    const float cw = tw - left - right, ch = th - top - bottom;
    const float insetU = cw >= 1 ? 0.5f : cw * 0.5f, insetV = ch >= 1 ? 0.5f : ch * 0.5f;
    const float us[4] = {0, (left + insetU) / tw, (tw - right - insetU) / tw, 1};
    const float vs[4] = {1, (th - bottom - insetV) / th, (top + insetV) / th, 0};  // picture rows run top-down
    uint8_t col[4];
    premultipliedColor(color_, opacity_, col);
    size_t n = 0;
    for (int row = 0; row < 3; ++row) {
        if (ys[row + 1] - ys[row] <= 0) continue;
        for (int colm = 0; colm < 3; ++colm) {
            if (xs[colm + 1] - xs[colm] <= 0) continue;
            eng::fillQuad(out[n++], m, xs[colm], ys[row], xs[colm + 1], ys[row + 1], us[colm], vs[row + 1],
                          us[colm + 1], vs[row], col);
        }
    }
    return n;
}

void NineSlice::draw(Renderer& r, const AffineTransform& nodeToWorld) {
    Quad quads[9];
    size_t n = fillQuads(quads, nodeToWorld);
    if (n) r.drawQuads(texture_.get(), blend_, quads, n);
}

}  // namespace eng
