#pragma once
// How the salon's hair is drawn. The strands keep every number the tools give
// them (salon/HairModel.h); this only decides what a child sees of them, so
// that the picture stays whole in any order of tools:
//   - a hair mass under the front strands covers the crown, the temples and
//     the sides of the head down to the ears, in the hair's colour (the mean
//     tint of the front strands, darker as more of them are wet): a strand
//     the blower or the comb swings away shows hair beneath it, never skin;
//   - no strand is drawn over the eyes: through a keep-out area around each
//     eye (brows to lower lids) the front strands fade out, so long, wet or
//     curly hair frames the eyes;
//   - the hair's outer edge is outlined at the faces' line weight: every lock
//     (and the mass) is drawn first as its edge picture (the lock's shape
//     grown by the line width) in a darker shade of its colour, then all of
//     them in their colour on top, so only the outline of the whole shows and
//     no lock carries a line of its own;
//   - every lock and outline is drawn from one sheet of all the strand
//     pictures and their outlines ("Hair_Locks.png"), so the whole head of
//     hair goes out in a few draw calls (the strands' own pictures when the
//     sheet is missing or laid out otherwise);
//   - wet locks are drawn darker, and a colour close to the starting one is
//     drawn a little further from it, so every bottle shows on the hair (and
//     the bottles on the shelf show the colour they give in the same way).
// Nothing here adds nodes: the scene tree (and so the dump) is as it was.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "salon/HairModel.h"

namespace eng {
class Node;
class Renderer;
class Sprite;
}  // namespace eng

// An ellipse of design points through which front strands are not drawn.
struct HairKeepOut {
    eng::Vec2 centre;
    eng::Vec2 radius;
};

// What the painter needs of a character.
struct HairLook {
    const char* mass = nullptr;      // the mass picture (its edge picture: the name with "_edge" before ".png")
    eng::Vec2 massPosition;          // where its centre goes
    // A fringe drawn over the head but under the face's features (brows,
    // eyes, lids), centred where the mass is: it can come down the forehead
    // to the brows without hiding them. Null: none.
    const char* fringe = nullptr;
    std::array<HairKeepOut, 2> eyes;  // one per eye
};

// The colour a hair tint is drawn in: the tint itself, except that a tint
// close to the starting one is pushed further from it (up to three times as
// far when it is very close, not at all from 48 steps on), so a pale bottle
// still reads as a change.
eng::Color3B hairDrawColour(eng::Color3B tint);
// A lock's outline shade: its colour, darker.
eng::Color3B hairEdgeColour(eng::Color3B colour);
// How much of a front strand shows at a point: 0 inside a keep-out, 1 clear
// of them, a smooth fade over the edge.
float keepOutShow(const std::array<HairKeepOut, 2>& eyes, eng::Vec2 p);

class HairPainter {
public:
    // Looks up the pictures; call once the strands are built. `head` is the
    // picture the fringe goes right over.
    void prepare(HairModel& hair, const HairLook& look, const std::vector<eng::Sprite*>& bottles,
                 const eng::Node* head);

    // What a child of the salon layer is to the painter.
    enum class Part { Other, BackStrand, FrontStrand, Bottle, Head };
    Part partOf(const eng::Node* child) const;

    // The back set's outline (before the first back strand is drawn).
    void drawBackEdges(eng::Renderer& r, const eng::AffineTransform& world) const;
    // The mass's and the front set's outlines, then the mass (before the first front strand).
    void drawMassAndFrontEdges(eng::Renderer& r, const eng::AffineTransform& world) const;
    // The fringe's outline, then the fringe (right after the head).
    void drawFringe(eng::Renderer& r, const eng::AffineTransform& world) const;
    // One strand in its colour (front strands fade through the keep-outs).
    void drawStrand(eng::Renderer& r, const eng::AffineTransform& world, const eng::Sprite* strand) const;
    void drawBottle(eng::Renderer& r, const eng::AffineTransform& world, const eng::Sprite* bottle) const;

    // Whether the locks are drawn from the sheet; off draws them from their
    // own pictures (the same pixels, more draw calls).
    bool usesLocksSheet() const { return locks_ && useLocks_; }
    void setUseLocksSheet(bool on) { useLocks_ = on; }

private:
    struct Entry {
        Part part = Part::Other;
        bool front = false;
    };
    // Where a lock's picture is drawn from: a texture and the picture's
    // rectangle in it, in texture coordinates.
    struct Source {
        eng::Texture* tex = nullptr;
        float u0 = 0, u1 = 0, vTop = 0, vBottom = 0;
    };
    // The strand's picture (its outline when `edge`), on the sheet when it is there.
    Source sourceOf(const eng::Sprite* strand, bool edge) const;
    // Draws a strand picture with the strand's transform, in one colour
    // (premultiplied by `opacity`), fading through the keep-outs when `front`
    // (in fewer pieces when it is an outline: `edge`).
    void drawLock(eng::Renderer& r, const eng::AffineTransform& world, const eng::Sprite* strand, const Source& from,
                  eng::Color3B colour, bool front, bool edge) const;
    void drawEdges(eng::Renderer& r, const eng::AffineTransform& world, const HairSet& set) const;
    eng::Color3B strandColour(const eng::Sprite* s) const;
    eng::Color3B massColour() const;
    void drawWhole(eng::Renderer& r, const eng::AffineTransform& world, eng::Texture* tex, eng::Color3B colour) const;

    HairModel* hair_ = nullptr;
    HairLook look_;
    std::unordered_map<const eng::Node*, Entry> parts_;
    // Each strand picture's outline, by the strand picture's file name (the
    // cache may be emptied and a picture loaded again as a new texture). Held
    // here, so emptying the cache never frees a picture the painter draws.
    struct Edge {
        std::string strand;
        eng::RefPtr<eng::Texture> edge;
    };
    std::vector<Edge> edges_;
    // The sheet: cell i holds edges_[i]'s strand picture, cell n + i its
    // outline (n pictures), each cellW_ x cellH_ with a border of kLocksPad.
    eng::RefPtr<eng::Texture> locks_;
    float cellW_ = 0, cellH_ = 0;
    bool useLocks_ = true;
    eng::RefPtr<eng::Texture> mass_, massEdge_, fringe_, fringeEdge_;
};
