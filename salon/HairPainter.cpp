#include "salon/HairPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace {

// A wet lock (and the mass, as its strands get wet) is drawn this much darker.
constexpr float kWetShade = 0.78f;
// The outline: this share of the colour.
constexpr float kEdgeShade = 0.62f;
// A colour closer than this to the starting one (largest channel step) is
// pushed away from it, by up to kPush times at the start.
constexpr float kPushReach = 48.0f;
constexpr float kPush = 2.0f;
// The keep-out's soft edge, as a share of its radii.
constexpr float kKeepOutFade = 0.45f;
// A strand crossing a keep-out is drawn in this many pieces along and across.
constexpr int kSlicesAlong = 12;
constexpr int kSlicesAcross = 1;
// How far (as a share of the lock's opacity) a faded piece's blend may stray
// from the fade itself.
constexpr float kFadeTolerance = 0.06f;
// The same for an outline: it lies under its own lock, which hides all of it
// but its rim, so its fade may follow the lock's more loosely.
constexpr float kEdgeFadeTolerance = 0.2f;
// A lock whose fade has come down below kGhostShow, by kGhostDrop or more
// from where it showed most, fades out over its next piece.
constexpr float kGhostShow = 0.5f;
constexpr float kGhostDrop = 0.4f;
// Points along a lock tested against the keep-outs (its root and tip included).
constexpr int kCrossingSamples = 8;
// The locks sheet: each picture's border of repeated edge pixels
// (tools/assetgen/pics_salon_spa_hair.py: LOCKS_PAD).
constexpr char kLocksSheet[] = "Hair_Locks.png";
constexpr float kLocksPad = 2;

uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

eng::Color3B scaled(eng::Color3B c, float k) { return {channel(c.r * k), channel(c.g * k), channel(c.b * k)}; }

bool isWet(const eng::Sprite* s) { return s->getRotation() == kWetRotation; }

// "Straight_Hair_1.png" -> "Straight_Hair_1_edge.png".
std::string edgeName(const std::string& file) {
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : file.substr(0, dot) + "_edge" + file.substr(dot);
}

float smoothstep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

}  // namespace

eng::Color3B hairDrawColour(eng::Color3B tint) {
    const float d[3] = {float(tint.r) - kHairTint.r, float(tint.g) - kHairTint.g, float(tint.b) - kHairTint.b};
    const float far = std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
    if (far == 0) return tint;
    const float gain = 1.0f + kPush * std::max(0.0f, 1.0f - far / kPushReach);
    return {channel(kHairTint.r + d[0] * gain), channel(kHairTint.g + d[1] * gain), channel(kHairTint.b + d[2] * gain)};
}

eng::Color3B hairEdgeColour(eng::Color3B colour) { return scaled(colour, kEdgeShade); }

float keepOutShow(const std::array<HairKeepOut, 2>& eyes, eng::Vec2 p) {
    float show = 1.0f;
    for (const HairKeepOut& e : eyes) {
        if (e.radius.x <= 0 || e.radius.y <= 0) continue;
        const float qx = (p.x - e.centre.x) / e.radius.x, qy = (p.y - e.centre.y) / e.radius.y;
        const float d = std::sqrt(qx * qx + qy * qy);
        show = std::min(show, smoothstep((d - 1.0f) / kKeepOutFade));
    }
    return show;
}

void HairPainter::prepare(HairModel& hair, const HairLook& look, const std::vector<eng::Sprite*>& bottles,
                          const eng::Node* head) {
    hair_ = &hair;
    look_ = look;
    parts_.clear();
    edges_.clear();
    for (HairSet* set : hair.sets())
        for (size_t i = 0; i < set->count(); ++i)
            parts_[set->hair[i]] = {set->front ? Part::FrontStrand : Part::BackStrand, set->front};
    for (eng::Sprite* b : bottles)
        if (b) parts_[b] = {Part::Bottle, false};
    if (head && look.fringe) parts_[head] = {Part::Head, false};
    eng::TextureCache& cache = eng::TextureCache::instance();
    for (int state : {kStraightHair, kCurlHair, kSoftCurlHair})
        for (const char* file : {strandPicture(state), flutterPicture(state)})
            edges_.push_back({file, cache.addImage(edgeName(file))});
    // The sheet is used only when it is laid out as the pictures are: one row
    // of cells as wide as a strand picture plus the borders.
    locks_ = cache.addImage(kLocksSheet);
    eng::RefPtr<eng::Texture> first = cache.addImage(edges_.front().strand);
    if (locks_ && first) {
        cellW_ = static_cast<float>(first->pixelsWide()) + 2 * kLocksPad;
        cellH_ = static_cast<float>(first->pixelsHigh()) + 2 * kLocksPad;
        if (static_cast<float>(locks_->pixelsWide()) != cellW_ * static_cast<float>(2 * edges_.size()) ||
            static_cast<float>(locks_->pixelsHigh()) != cellH_)
            locks_ = nullptr;
    } else {
        locks_ = nullptr;
    }
    mass_ = look.mass ? cache.addImage(look.mass) : nullptr;
    massEdge_ = look.mass ? cache.addImage(edgeName(look.mass)) : nullptr;
    fringe_ = look.fringe ? cache.addImage(look.fringe) : nullptr;
    fringeEdge_ = look.fringe ? cache.addImage(edgeName(look.fringe)) : nullptr;
}

HairPainter::Part HairPainter::partOf(const eng::Node* child) const {
    auto it = parts_.find(child);
    return it == parts_.end() ? Part::Other : it->second.part;
}

eng::Color3B HairPainter::strandColour(const eng::Sprite* s) const {
    const eng::Color3B c = hairDrawColour(s->getColor());
    return isWet(s) ? scaled(c, kWetShade) : c;
}

eng::Color3B HairPainter::massColour() const {
    const HairSet& set = hair_->FrontHair;
    if (set.count() == 0) return kHairTint;
    float sum[3] = {0, 0, 0};
    size_t wet = 0;
    for (size_t i = 0; i < set.count(); ++i) {
        const eng::Color3B c = hairDrawColour(set.hair[i]->getColor());
        sum[0] += c.r;
        sum[1] += c.g;
        sum[2] += c.b;
        wet += isWet(set.hair[i]);
    }
    const float n = static_cast<float>(set.count());
    const float shade = 1.0f - (1.0f - kWetShade) * static_cast<float>(wet) / n;
    return {channel(sum[0] / n * shade), channel(sum[1] / n * shade), channel(sum[2] / n * shade)};
}

HairPainter::Source HairPainter::sourceOf(const eng::Sprite* s, bool edge) const {
    const eng::Rect& rect = s->getTextureRect();
    Source from;
    size_t i = 0;
    while (i < edges_.size() && s->getFileName() != edges_[i].strand) ++i;
    if (i < edges_.size() && usesLocksSheet()) {
        from.tex = locks_.get();
        const float x = cellW_ * static_cast<float>(edge ? edges_.size() + i : i) + kLocksPad, y = kLocksPad;
        const float tw = static_cast<float>(locks_->pixelsWide()), th = static_cast<float>(locks_->pixelsHigh());
        from.u0 = (x + rect.minX()) / tw;
        from.u1 = (x + rect.maxX()) / tw;
        from.vTop = (y + rect.minY()) / th;
        from.vBottom = (y + rect.maxY()) / th;
        return from;
    }
    from.tex = edge ? (i < edges_.size() ? edges_[i].edge.get() : nullptr) : s->getTexture();
    if (!from.tex) return from;
    const float tw = static_cast<float>(from.tex->pixelsWide()), th = static_cast<float>(from.tex->pixelsHigh());
    from.u0 = rect.minX() / tw;
    from.u1 = rect.maxX() / tw;
    from.vTop = rect.minY() / th;
    from.vBottom = rect.maxY() / th;
    return from;
}

void HairPainter::drawLock(eng::Renderer& r, const eng::AffineTransform& world, const eng::Sprite* s,
                           const Source& from, eng::Color3B colour, bool front, bool edge) const {
    eng::Texture* tex = from.tex;
    if (!tex || !s->isVisible()) return;
    const eng::Size size = s->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    const eng::AffineTransform m = world * s->nodeToParentTransform();
    const float u0 = from.u0, u1 = from.u1, vTop = from.vTop, vBottom = from.vBottom;
    uint8_t c[4];
    eng::premultipliedColor(colour, s->getOpacity(), c);

    // Clear of every keep-out (or a back strand): one quad. The test walks
    // the lock's middle line, allowing for half its width.
    bool crosses = false;
    if (front) {
        const float halfWidth = 0.5f * size.width * std::fabs(s->getScaleX());
        for (int j = 0; j <= kCrossingSamples && !crosses; ++j) {
            const eng::Vec2 p = m.apply({0.5f * size.width, size.height * j / kCrossingSamples});
            for (const HairKeepOut& e : look_.eyes) {
                const float qx = (p.x - e.centre.x) / (e.radius.x * (1 + kKeepOutFade) + halfWidth);
                const float qy = (p.y - e.centre.y) / (e.radius.y * (1 + kKeepOutFade) + halfWidth);
                if (qx * qx + qy * qy < 1) crosses = true;
            }
        }
    }
    if (!crosses) {
        if (eng::Quad* q = r.allocQuad(tex, s->getBlendFunc())) eng::fillQuad(*q, m, 0, 0, size.width, size.height, u0, vTop, u1, vBottom, c);
        return;
    }
    // Crossing: in pieces, each corner as faded as the keep-out says there.
    // Along the lock from its root the fade only deepens: a lock that went
    // under a keep-out does not come out below it again. The part before the
    // fade is one quad, and nothing is drawn once the lock has faded away.
    struct Corner {
        eng::Vec2 p;
        float show;
    };
    std::array<std::array<Corner, kSlicesAcross + 1>, kSlicesAlong + 1> grid;
    std::array<float, kSlicesAcross + 1> peak{};  // the most shown so far along each edge of the lock
    for (int j = 0; j <= kSlicesAlong; ++j)
        for (int i = 0; i <= kSlicesAcross; ++i) {
            const float fx = static_cast<float>(i) / kSlicesAcross, fy = static_cast<float>(j) / kSlicesAlong;
            Corner& k = grid[j][i];
            k.p = m.apply({fx * size.width, fy * size.height});
            k.show = keepOutShow(look_.eyes, k.p);
            if (j > 0) {
                const float before = grid[j - 1][i].show;
                k.show = std::min(k.show, before);
                // A lock faded well down by an eye ends there: left half
                // faded it would go on down the cheek as a ghost of itself.
                peak[i] = std::max(peak[i], before);
                if (before < kGhostShow && peak[i] - before >= kGhostDrop) k.show = 0;
            }
        }
    auto rowShows = [&](int j, bool all) {
        for (const Corner& k : grid[j])
            if (all ? k.show < 1.0f : k.show > 0.0f) return !all;
        return all;
    };
    int clear = 0;  // rows from the root shown whole
    while (clear < kSlicesAlong && rowShows(clear + 1, true)) ++clear;
    int end = clear;  // rows drawn at all
    while (end < kSlicesAlong && rowShows(end, false)) ++end;
    // The faded part in as few pieces as keep its fade: the colours are
    // blended linearly across a piece, so rows whose fade lies (nearly) on the
    // line between two rows need no piece boundary of their own. A lock that
    // runs alongside a keep-out, half faded all the way, is one piece then.
    auto fitsLine = [&](int a, int b) {
        for (int k = a + 1; k < b; ++k)
            for (int i = 0; i <= kSlicesAcross; ++i) {
                const float f = static_cast<float>(k - a) / static_cast<float>(b - a);
                const float line = grid[a][i].show + (grid[b][i].show - grid[a][i].show) * f;
                if (std::fabs(grid[k][i].show - line) > (edge ? kEdgeFadeTolerance : kFadeTolerance)) return false;
            }
        return true;
    };
    std::array<int, kSlicesAlong + 1> cuts{};
    int nCuts = 0;
    if (end > clear) {
        cuts[nCuts++] = clear;
        for (int a = clear; a < end;) {
            int b = a + 1;
            while (b < end && fitsLine(a, b + 1)) ++b;
            cuts[nCuts++] = b;
            a = b;
        }
    }
    const int faded = std::max(0, nCuts - 1);
    const int pieces = (clear > 0 ? 1 : 0) + faded * kSlicesAcross;
    if (pieces == 0) return;
    eng::Quad* q = r.allocQuads(tex, s->getBlendFunc(), static_cast<size_t>(pieces));
    if (!q) return;
    auto vertex = [&](eng::Vertex& v, int i, int j) {
        const Corner& k = grid[j][i];
        const float fx = static_cast<float>(i) / kSlicesAcross, fy = static_cast<float>(j) / kSlicesAlong;
        v.x = k.p.x;
        v.y = k.p.y;
        v.u = u0 + (u1 - u0) * fx;
        v.v = vBottom + (vTop - vBottom) * fy;
        v.r = static_cast<uint8_t>(c[0] * k.show);
        v.g = static_cast<uint8_t>(c[1] * k.show);
        v.b = static_cast<uint8_t>(c[2] * k.show);
        v.a = static_cast<uint8_t>(c[3] * k.show);
    };
    if (clear > 0) {
        const float top = static_cast<float>(clear) / kSlicesAlong;
        eng::fillQuad(*q++, m, 0, 0, size.width, size.height * top, u0, vBottom + (vTop - vBottom) * top, u1, vBottom,
                      c);
    }
    for (int n = 0; n < faded; ++n)
        for (int i = 0; i < kSlicesAcross; ++i, ++q) {
            vertex(q->bl, i, cuts[n]);
            vertex(q->br, i + 1, cuts[n]);
            vertex(q->tl, i, cuts[n + 1]);
            vertex(q->tr, i + 1, cuts[n + 1]);
        }
}

void HairPainter::drawBackEdges(eng::Renderer& r, const eng::AffineTransform& world) const {
    if (!hair_) return;
    drawEdges(r, world, hair_->BackHair);
}

void HairPainter::drawEdges(eng::Renderer& r, const eng::AffineTransform& world, const HairSet& set) const {
    // Picture by picture: the outlines all lie under the locks, so their
    // order does not show, and each picture's go out in one draw call.
    // (From the sheet they all go out in one whatever their order; the
    // order is kept so the picture is the same either way.)
    for (const Edge& e : edges_)
        for (size_t i = 0; i < set.count(); ++i) {
            const eng::Sprite* s = set.hair[i];
            if (s->getFileName() == e.strand)
                drawLock(r, world, s, sourceOf(s, true), hairEdgeColour(strandColour(s)), set.front, true);
        }
}

void HairPainter::drawWhole(eng::Renderer& r, const eng::AffineTransform& world, eng::Texture* tex,
                            eng::Color3B colour) const {
    if (!tex) return;
    const float w = static_cast<float>(tex->pixelsWide()), h = static_cast<float>(tex->pixelsHigh());
    const eng::AffineTransform m =
        world * eng::AffineTransform::translation(look_.massPosition.x - w / 2, look_.massPosition.y - h / 2);
    uint8_t c[4];
    eng::premultipliedColor(colour, 255, c);
    if (eng::Quad* q = r.allocQuad(tex, eng::kBlendPremultiplied)) eng::fillQuad(*q, m, 0, 0, w, h, 0, 0, 1, 1, c);
}

void HairPainter::drawMassAndFrontEdges(eng::Renderer& r, const eng::AffineTransform& world) const {
    if (!hair_) return;
    const eng::Color3B mass = massColour();
    drawWhole(r, world, massEdge_.get(), hairEdgeColour(mass));
    drawEdges(r, world, hair_->FrontHair);
    drawWhole(r, world, mass_.get(), mass);
}

void HairPainter::drawFringe(eng::Renderer& r, const eng::AffineTransform& world) const {
    if (!hair_) return;
    const eng::Color3B mass = massColour();
    drawWhole(r, world, fringeEdge_.get(), hairEdgeColour(mass));
    drawWhole(r, world, fringe_.get(), mass);
}

void HairPainter::drawStrand(eng::Renderer& r, const eng::AffineTransform& world, const eng::Sprite* s) const {
    auto it = parts_.find(s);
    drawLock(r, world, s, sourceOf(s, false), strandColour(s), it != parts_.end() && it->second.front, false);
}

void HairPainter::drawBottle(eng::Renderer& r, const eng::AffineTransform& world, const eng::Sprite* b) const {
    if (!b->isVisible() || !b->getTexture()) return;
    const eng::Size size = b->getContentSize();
    const eng::Rect& rect = b->getTextureRect();
    eng::Texture* tex = b->getTexture();
    const float tw = static_cast<float>(tex->pixelsWide()), th = static_cast<float>(tex->pixelsHigh());
    uint8_t c[4];
    eng::premultipliedColor(hairDrawColour(b->getColor()), b->getOpacity(), c);
    if (eng::Quad* q = r.allocQuad(tex, b->getBlendFunc()))
        eng::fillQuad(*q, world * b->nodeToParentTransform(), 0, 0, size.width, size.height, rect.minX() / tw,
                      rect.minY() / th, rect.maxX() / tw, rect.maxY() / th, c);
}
