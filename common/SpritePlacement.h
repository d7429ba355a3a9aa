#pragma once
// A picture's place on a screen as data: layouts are tables of these, read
// in one place, rather than runs of near-identical statements.
//
//   constexpr SpritePlacement kHome{"home.png", {70, 700}, {1.0f, 1.15f}, 10};
//   home_ = placeSprite(this, kHome);
#include <string>

#include "engine/core/Math.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

struct SpritePlacement {
    const char* file;          // the picture
    eng::Vec2 at;              // its centre, in design points
    eng::Vec2 scale{1, 1};     // x and y scale
    int z = 0;                 // z-order among the parent's children
};

// A new sprite of `p.file`, placed and scaled, added to `parent` at `p.z`.
eng::Sprite* placeSprite(eng::Node* parent, const SpritePlacement& p);
// The same for a picture at its natural size (a name made at run time, a
// place from a scene's own table).
eng::Sprite* placeSprite(eng::Node* parent, const std::string& file, const eng::Vec2& at, int z = 0);
