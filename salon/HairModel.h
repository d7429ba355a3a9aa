#pragma once
// The salon's hair: not one picture but two sets of strand sprites, the front
// set (drawn over the face, z-order 2) and the back set (behind it, z-order 0).
// A strand keeps its whole state on its sprite: the root is its position (it
// never moves), the direction its rotation, the length its vertical scale (1 =
// the strand picture's height), the width its horizontal scale, presence its
// visibility and the colour its tint. Only the curl state lives beside it.
//
// Tables. Every strand's root, default rotation, length and curl state come
// from one data file, salon/StrandTables.csv, built into the game; the asset
// generator's previews read the same file.
//
// Intact strand: visible and wider than 0.05 (the trimmer's 0.04 stubs and
// the razor's hidden strands are not). Hit test: the point, taken into the
// strand's own space (which undoes its rotation and scale), lies inside the
// strand picture's rectangle.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

enum class SalonHair { Mother, Baby };

// Curl states and the pictures that show them.
inline constexpr int kStraightHair = 1;
inline constexpr int kCurlHair = 2;
inline constexpr int kSoftCurlHair = 3;
// "Straight_Hair_1.png", "Curl_Hair_1.png", "Soft_Curl_Hair_1.png" (anything else: straight).
const char* strandPicture(int state);
// The blower's second flutter frame: "Straight_Hair_2.png", ...
const char* flutterPicture(int state);

// Tint every strand has when the scene starts.
inline constexpr eng::Color3B kHairTint{236, 188, 147};
// A strand rinsed by the shower hangs straight down: that rotation is what
// tells a wet strand (until a tool turns it again).
inline constexpr float kWetRotation = 180.0f;
// Strands at or below this width are stubs, not intact.
inline constexpr float kIntactMinWidth = 0.05f;

// One strand's row of the default style.
struct StrandRow {
    eng::Vec2 root;      // design points
    float rotation = 0;  // degrees, clockwise from straight up
    float length = 1;    // vertical scale
    int state = kStraightHair;
};
struct StrandTable {
    std::vector<StrandRow> front, back;
};

// The built-in tables, parsed once.
const StrandTable& strandTable(SalonHair who);
// Parses the table text for one character ("mother", "baby"). Lines that do
// not parse, or that break the index order, are logged and skipped.
StrandTable parseStrandTable(std::string_view text, std::string_view character);

bool isIntact(const eng::Node* strand);
// `point` is in the strand's parent's space (the salon layer).
bool strandHit(const eng::Sprite* strand, eng::Vec2 point);

// One set of strands. The arrays have room for more strands than either
// character has; every loop runs to count() only.
struct HairSet {
    static constexpr size_t kRoom = 500;       // sprites and curl states
    static constexpr size_t kSavedRoom = 300;  // saved rotations and drag angles

    std::vector<eng::Vec2> positions;          // PositionsFrontHair / PositionsBackHair
    std::array<eng::Sprite*, kRoom> hair{};    // FrontHair / BackHair
    std::array<int, kRoom> straight{};         // isFrontHairStraight / isBackHairStraight
    std::array<float, kSavedRoom> previousRotation{};  // PreviousRotationFrontHair / ...BackHair
    std::array<float, kSavedRoom> dragAngle{};         // DragAngleFrontHair / ...BackHair
    bool front = true;

    size_t count() const { return positions.size(); }
    // Anchor of this set's strands: the root lies 5 % (front) or 4 % (back) up the picture.
    eng::Vec2 anchor() const { return front ? eng::Vec2(0.5f, 0.05f) : eng::Vec2(0.5f, 0.04f); }
    int zOrder() const { return front ? 2 : 0; }
};

class HairModel {
public:
    HairModel() { BackHair.front = false; }

    HairSet FrontHair;
    HairSet BackHair;

    // Fills both position arrays from the table and creates the strands
    // (straight, full length, upright, in the starting tint) in `parent`.
    void build(eng::Node* parent, const StrandTable& table);
    // The default style: every strand's rotation, length and curl state from
    // the table, the matching pictures, then SetPreviousRotation().
    void SetDefaultHait(const StrandTable& table);
    // Saves every strand's current rotation.
    void SetPreviousRotation();
    // Saves one strand's rotation: what SetPreviousRotation() changes when
    // only that strand turned since the last full save.
    void savePreviousRotation(HairSet& set, size_t i);

    std::array<HairSet*, 2> sets() { return {&FrontHair, &BackHair}; }
    size_t strandCount() const { return FrontHair.count() + BackHair.count(); }
};
