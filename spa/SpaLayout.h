#pragma once
// Where everything in the spa stands, and the numbers its tools work with.
// Positions are design points (1024 x 768, origin bottom-left); times are
// seconds. One table per concern; the scene code only walks them. The shelf,
// the face markers, the masks' pieces and the close-up's pimples and hairs
// live in data files beside this one (SpaShelf.csv, SpaMarkers.csv,
// SpaMasks.csv, SpaCloseUp.csv), which the build compiles in and the asset
// generator reads too; this header is their typed view (spaTables()). The
// characters' pictures stand where the chair's pose puts them
// (common/ChairPose.csv, shared with the make-up table; spaCharacters()).
//
// [SECTION] shelf       the eight shelf items, the plates, the offer pulse
// [SECTION] characters  the pictures of the mother and the baby
// [SECTION] masks       the three masks' pieces and their sparkles
// [SECTION] markers     the 41 face markers (also the drops' places)
// [SECTION] close-up    pimples and eyebrow hairs, their targets while zoomed
// [SECTION] tools       offsets of the tools from the finger, timings
// [SECTION] tables      the data files' typed view
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace spa {

using eng::Vec2;

// Where the spa takes a sprite out of play; x == kParkedX tells it is parked.
inline constexpr float kParkedX = 10000;
inline const Vec2 kParked{kParkedX, 10000};
inline bool isParked(const Vec2& p) { return p.x == kParkedX; }

// ---------------------------------------------------------------- [SECTION] shelf

inline constexpr int kItemCount = 8;

// A shelf item and the hint that points at it while it is offered.
struct ShelfItem {
    Vec2 position;      // item centre in its shelf layer
    bool right;         // on the right shelf (items 5-8)
    Vec2 hintPoint;     // where the hand blinks while the item is offered
};
// Index 0 is item 1 (purple mask) ... index 7 is item 8 (shower): SpaShelf.csv.
// Item numbers (1-based, as the shelf shows them).
enum Item { kPurpleItem = 1, kPinkItem, kCleanerItem, kTowelItem, kTweezerItem, kBlueItem, kEyeMaskItem, kShowerItem };

inline constexpr float kPlateLeftX = 79, kPlateRightX = 946;
inline constexpr float kPlateHeights[] = {555, 387, 220, 57};
inline constexpr float kShelfSlide = 200;          // points the shelves slide in from
inline constexpr float kShelfSlideTime = 1.0f;
inline constexpr float kShelfElasticPeriod = 10;
inline constexpr uint8_t kItemUsedOpacity = 150;   // items not on offer
inline constexpr uint8_t kItemOfferedOpacity = 255;

// The hint hand sliding from the shelf towards the faces after a pick.
inline const Vec2 kSlideHintFrom{420, 322}, kSlideHintTo{622, 406};

// ---------------------------------------------------------------- [SECTION] characters

// The pictures and their places come from the chair's pose (common/ChairPose.csv),
// shared with the make-up table; the spa shows every look picture at value 1.
struct Part {
    std::string file;
    Vec2 position;
};
// The mother layer's pictures before her pimples and hairs (z-order 0).
enum MotherPart { kMBackHair, kMBody, kMEyeWhite, kMLeftEye, kMRightEye, kMFace, kMEyebrows, kMLips, kMDirtB, kMDirtA, kMotherPartCount };
enum BabyPart { kBBackHair, kBBody, kBEyeWhite, kBLeftEye, kBRightEye, kBFace, kBLips, kBEyebrows, kBLashLeft, kBLashRight, kBLinerLeft, kBLinerRight, kBDress, kBabyPartCount };
// In the snapshot the baby's lips come before her eyebrows, unlike the layer.
inline constexpr BabyPart kBabySnapshotOrder[] = {kBBackHair, kBBody, kBFace, kBLips, kBEyebrows, kBLashLeft, kBLashRight, kBLinerLeft, kBLinerRight, kBDress};
inline constexpr MotherPart kMotherSnapshotOrder[] = {kMBackHair, kMBody, kMFace, kMEyebrows, kMLips, kMDirtB, kMDirtA};

struct SpaCharacters {
    std::array<Part, kMotherPartCount> mother;
    std::array<Part, kBabyPartCount> baby;
    // The pictures in front of the snapshot: on the scene, or in the layers while zoomed.
    Part motherFrontHair, babyFrontHair, motherEyePicture5, motherEyePicture6, motherBlink, babyBlink;
    Vec2 chair, table;
};
// The characters as the chair's pose places them, read once on first use.
const SpaCharacters& spaCharacters();

inline const std::array<Part, kMotherPartCount>& kMotherParts = spaCharacters().mother;
inline const std::array<Part, kBabyPartCount>& kBabyParts = spaCharacters().baby;
inline const Part& kMotherFrontHair = spaCharacters().motherFrontHair;
inline const Part& kBabyFrontHair = spaCharacters().babyFrontHair;
inline const Part& kMotherEyePicture5 = spaCharacters().motherEyePicture5;
inline const Part& kMotherEyePicture6 = spaCharacters().motherEyePicture6;
inline const Part& kMotherBlink = spaCharacters().motherBlink;
inline const Part& kBabyBlink = spaCharacters().babyBlink;
inline constexpr int kZEyePictures = 12, kZBlink = 13, kZClosedEyes = 14, kZFrontHair = 15, kZTable = 25;
inline constexpr float kBlinkShown = 0.5f;  // a blink lasts half a second

inline const Vec2& kChairPosition = spaCharacters().chair;
inline const Vec2& kTablePosition = spaCharacters().table;

// ---------------------------------------------------------------- [SECTION] masks

inline constexpr int kMaskCount = 3;
// A short list of at most N entries, written as a brace list.
template <class T, int N>
struct ShortList {
    std::array<T, N> items{};
    int count = 0;
    ShortList() = default;
    ShortList(std::initializer_list<T> list) {
        for (const T& x : list) push(x);
    }
    // False (and nothing kept) when the list is full.
    bool push(const T& x) { return put(count, x); }
    // Entry `i`, the list growing to hold it; false (nothing kept) past its room.
    bool put(int i, const T& x) {
        if (i < 0 || i >= N) return false;
        items[static_cast<size_t>(i)] = x;
        if (count <= i) count = i + 1;
        return true;
    }
    const T* begin() const { return items.data(); }
    const T* end() const { return items.data() + count; }
    int size() const { return count; }
    const T& operator[](int i) const { return items[static_cast<size_t>(i)]; }
};
inline constexpr int kMaxMaskPieces = 5;  // pieces a mask has on one character, at most
struct MaskPiece {
    Vec2 position;                 // in the character's layer
    ShortList<Vec2, 6> sparkles;   // sparkle places in the piece's own space
};
struct MaskSide {
    const char* filePattern;       // "%d" = piece number
    int z;
    ShortList<MaskPiece, kMaxMaskPieces> pieces;
};
struct Mask {
    const char* brush;
    bool brushMirrored;
    int item;                          // shelf item of the brush
    const char* rubSound;
    MaskSide mother, baby;
    int markersInPlay;                 // markers 0..n-1 can be hit by its brush
};
// The brushes, sounds and pictures are in SpaTables.cpp; the pieces come from SpaMasks.csv.
inline constexpr const char* kMaskSparkle = "Sine_Particle1.plist";
inline constexpr int kMaskCompleteAbove = 31;  // hidden markers needed: more than this

// The brush paints at the finger + kPaintOffset; each stamp sits kStampOffset from the path.
inline const Vec2 kBrushOffset{-50, 60};
inline const Vec2 kPaintOffset{-100, 165};
inline const Vec2 kStampOffset{20, -70};
inline constexpr float kStampScale = 0.15f;
// The square that hides markers: corner at the finger + (0, 80), 20 points a side.
inline constexpr float kBrushHitRise = 80, kBrushHitSide = 20;

// ---------------------------------------------------------------- [SECTION] markers

inline constexpr int kMarkerCount = 41;
inline constexpr int kMotherMarkers = 23;  // markers 0-22 are on the mother, 23-40 on the baby
// Their homes: SpaMarkers.csv.
inline constexpr int kZMarker = -1080, kZDrop = 9;
inline constexpr int kRinseMarkers = 40;   // marker 40 takes no part in rinsing
inline constexpr int kDropsToWipe = 40;    // the towel is done after this many
inline constexpr float kDropFall = 10, kDropFallTime = 1.5f;
inline constexpr float kDropDelayMin = 1.5f, kDropDelaySpread = 3.0f;

// ---------------------------------------------------------------- [SECTION] close-up

inline constexpr int kPimpleCount = 6;
// Pimples and hairs: SpaCloseUp.csv.
struct Pimple {
    std::string file;  // its picture
    Vec2 position;     // in the mother layer
    Vec2 target;       // on screen while zoomed
};
inline constexpr float kPimpleScale = 0.85f;
inline constexpr float kPimpleTargetSide = 10;

inline constexpr int kHairCount = 12;
struct Hair {
    std::string file;  // its picture
    bool mirrored;     // drawn flipped left to right
    Vec2 position;  // in the mother layer
    Vec2 target;
};
inline constexpr float kHairTargetSide = 5;
// The round hints on the two brows while the tweezers are in hand.
inline const Vec2 kLeftBrowHint{567, 616}, kRightBrowHint{678, 603};

inline constexpr float kZoomScale = 1.15f, kZoomTime = 1.0f;
inline const Vec2 kChairZoomShift{20, -20};
inline constexpr float kChairZoomScaleX = 1.1f, kChairZoomScaleY = 1.05f;

// ---------------------------------------------------------------- [SECTION] tools

inline const Vec2 kCleanerOffset{60, 80}, kCleanerTipOffset{125, 125};
inline const Vec2 kTweezerOffset{0, 20}, kTweezerTipOffset{-90, 100};
inline constexpr float kCleanerTipScale = 1.4f, kTweezerTipScale = 1.2f;
inline const Vec2 kShowerOffset{-65, 50}, kSprayOffset{-110, 55};
// The invisible water stream: four boxes running down-left from the shower head.
inline const std::array<Vec2, 4> kStreamOffsets = {{{-210, -90}, {-310, -230}, {-410, -370}, {-510, -510}}};
inline constexpr int kStreamBoxes = 5;  // the fifth is never placed
inline const Vec2 kTowelOffset{0, 80};
inline constexpr float kTowelHitScale = 0.25f;

inline constexpr float kPickLockTime = 0.3f;
inline constexpr float kRubSoundGuard = 1.0f;    // a mask's rub sound restarts at most this often
inline constexpr float kTowelSoundGuard = 0.8f;
inline constexpr float kShowerStartDelay = 1.0f; // rinsing starts this long after the first move
inline constexpr float kRinseTick = 0.2f;
inline constexpr uint8_t kRinseFade = 2;          // opacity lost per hitting marker and tick
inline constexpr uint8_t kRinsedBelow = 4;        // a piece this faint is gone

// Where the celebrations burst: the baby's face and the mother's face.
inline const Vec2 kBabyCelebration{407, 405}, kMotherCelebration{605, 515};

// Eye masks and clock fly in from above the top-right corner.
inline const Vec2 kOffStageTop{1010, 1200};
inline const Vec2 kMotherEyeMaskTarget{614, 560}, kBabyEyeMaskTarget{401, 440}, kClockTarget{686, 334};

inline constexpr int kZTool = 10, kZToolInUse = 1000, kZSnapshot = 11, kZHint = 1000, kZParticles = 10000;

// ---------------------------------------------------------------- [SECTION] tables

// The data files read into their typed rows, once, on first use. A row that
// does not read is logged and its entry keeps its default (the tests hold the
// built-in files to every row).
struct SpaTables {
    std::array<ShelfItem, kItemCount> shelfItems{};
    std::array<Mask, kMaskCount> masks;
    std::array<Vec2, kMarkerCount> markerHomes{};
    std::array<Pimple, kPimpleCount> pimples{};
    std::array<Hair, kHairCount> hairs{};
};
// The texts of the four data files.
struct SpaTableTexts {
    std::string_view shelf, markers, masks, closeUp;
};
SpaTables readSpaTables(const SpaTableTexts& texts);
// The tables from the files built into the game.
const SpaTables& spaTables();

inline const std::array<ShelfItem, kItemCount>& kShelfItems = spaTables().shelfItems;
inline const std::array<Mask, kMaskCount>& kMasks = spaTables().masks;
inline const std::array<Vec2, kMarkerCount>& kMarkerHomes = spaTables().markerHomes;
inline const std::array<Pimple, kPimpleCount>& kPimples = spaTables().pimples;
inline const std::array<Hair, kHairCount>& kHairs = spaTables().hairs;

}  // namespace spa
