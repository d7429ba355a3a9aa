#pragma once
// Where everything in the spa stands, and the numbers its tools work with.
// Positions are design points (1024 x 768, origin bottom-left); times are
// seconds. One table per concern; the scene code only walks them.
//
// [SECTION] shelf       the eight shelf items, the plates, the offer pulse
// [SECTION] characters  the pictures of the mother and the baby
// [SECTION] masks       the three masks' pieces and their sparkles
// [SECTION] markers     the 41 face markers (also the drops' places)
// [SECTION] close-up    pimples and eyebrow hairs, their targets while zoomed
// [SECTION] tools       offsets of the tools from the finger, timings
#include <array>
#include <initializer_list>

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
// Index 0 is item 1 (purple mask) ... index 7 is item 8 (shower).
inline const std::array<ShelfItem, kItemCount> kShelfItems = {{
    {{63, 606}, false, {160, 590}},   // 1 purple mask brush
    {{59, 440}, false, {165, 410}},   // 2 pink mask brush
    {{69, 273}, false, {170, 230}},   // 3 pimple cleaner
    {{65, 94}, false, {165, 60}},     // 4 towel
    {{946, 609}, true, {855, 590}},   // 5 tweezers
    {{966, 443}, true, {855, 410}},   // 6 blue mask brush
    {{958, 261}, true, {845, 230}},   // 7 eye masks
    {{949, 108}, true, {855, 60}},    // 8 shower
}};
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

struct Part {
    const char* file;
    Vec2 position;
};
// The mother layer's pictures before her pimples and hairs (z-order 0).
enum MotherPart { kMBackHair, kMBody, kMEyeWhite, kMLeftEye, kMRightEye, kMFace, kMEyebrows, kMLips, kMDirtB, kMDirtA, kMotherPartCount };
inline const std::array<Part, kMotherPartCount> kMotherParts = {{
    {"ph2_mummy_hair1_2.png", {606, 508}},
    {"ph2_m_body.png", {590, 241}},
    {"ph2_m_Eye_white_bg.png", {608, 542}},
    {"ph2_use_item_7_1.png", {557, 550}},
    {"ph2_use_item_7_1.png", {653, 539}},
    {"ph2_m_face.png", {606, 551}},
    {"ph2_use_item_4_1.png", {610, 570}},
    {"ph2_use_item_1_1.png", {600, 466}},
    {"face_mask_02_durt.png", {604, 523}},
    {"face_mask_01_durt.png", {604, 523}},
}};
enum BabyPart { kBBackHair, kBBody, kBEyeWhite, kBLeftEye, kBRightEye, kBFace, kBLips, kBEyebrows, kBLashLeft, kBLashRight, kBLinerLeft, kBLinerRight, kBDress, kBabyPartCount };
inline const std::array<Part, kBabyPartCount> kBabyParts = {{
    {"ph2_babby_hair1_2.png", {390, 392}},
    {"ph2_b_body.png", {383, 180}},
    {"ph2_b_white_bg.png", {408, 427}},
    {"ph2_use_item_babby_7_1.png", {371, 426}},
    {"ph2_use_item_babby_7_1.png", {442, 430}},
    {"ph2_b_face.png", {388, 452}},
    {"ph2_b_lips.png", {415, 378}},
    {"ph2_use_item_babby_4_1.png", {408, 455}},
    {"ph2_b_Eyelash_left.png", {373, 429}},
    {"ph2_b_Eyelash_right.png", {449, 433}},
    {"ph2_b_Eyeliner_left.png", {372, 426}},
    {"ph2_b_Eyeliner_right.png", {450, 430}},
    {"ph2_b_dress_1.png", {383, 178}},
}};
// In the snapshot the baby's lips come before her eyebrows, unlike the layer.
inline constexpr BabyPart kBabySnapshotOrder[] = {kBBackHair, kBBody, kBFace, kBLips, kBEyebrows, kBLashLeft, kBLashRight, kBLinerLeft, kBLinerRight, kBDress};
inline constexpr MotherPart kMotherSnapshotOrder[] = {kMBackHair, kMBody, kMFace, kMEyebrows, kMLips, kMDirtB, kMDirtA};

// The pictures in front of the snapshot: on the scene, or in the layers while zoomed.
inline const Part kMotherFrontHair{"ph2_mummy_hair1_1.png", {605, 503}};
inline const Part kBabyFrontHair{"ph2_babby_hair1_1.png", {392, 389}};
inline const Part kMotherEyePicture5{"ph2_use_item_5_1.png", {608, 551}};
inline const Part kMotherEyePicture6{"ph2_use_item_6_1.png", {608, 542}};
inline const Part kMotherBlink{"ph1_mummy_EB.png", {608, 551}};
inline const Part kBabyBlink{"ph1_babby_EB.png", {405, 435}};
inline constexpr int kZEyePictures = 12, kZBlink = 13, kZClosedEyes = 14, kZFrontHair = 15, kZTable = 25;
inline constexpr float kBlinkShown = 0.5f;  // a blink lasts half a second

inline const Vec2 kChairPosition{628, 174};
inline const Vec2 kTablePosition{522, -7};

// ---------------------------------------------------------------- [SECTION] masks

inline constexpr int kMaskCount = 3;
// A short list of at most N entries, written as a brace list.
template <class T, int N>
struct ShortList {
    std::array<T, N> items{};
    int count = 0;
    ShortList(std::initializer_list<T> list) {
        for (const T& x : list) items[static_cast<size_t>(count++)] = x;
    }
    const T* begin() const { return items.data(); }
    const T* end() const { return items.data() + count; }
    int size() const { return count; }
    const T& operator[](int i) const { return items[static_cast<size_t>(i)]; }
};
struct MaskPiece {
    Vec2 position;                 // in the character's layer
    ShortList<Vec2, 6> sparkles;   // sparkle places in the piece's own space
};
struct MaskSide {
    const char* filePattern;       // "%d" = piece number
    int z;
    ShortList<MaskPiece, 5> pieces;
};
struct Mask {
    const char* brush;
    bool brushMirrored;
    int item;                          // shelf item of the brush
    const char* rubSound;
    MaskSide mother, baby;
    int markersInPlay;                 // markers 0..n-1 can be hit by its brush
};
inline const std::array<Mask, kMaskCount> kMasks = {{
    {"Face_Mask_01_brush.png", false, kPurpleItem, "purple mask.mp3",
     {"mask_mummy_1_%d.png", 100,
      {{{608, 540}, {{10, 30}}}, {{614, 585}, {{15, 40}, {80, 30}}}, {{648, 479}, {{20, 15}, {45, 65}}},
       {{555, 487}, {{25, 40}}}, {{598, 442}, {}}}},
     {"mask_babby_1_%d.png", 10,
      {{{415, 430}, {{15, 40}}}, {{412, 471}, {{35, 40}, {90, 30}}}, {{453, 397}, {{30, 45}}},
       {{361, 394}, {{50, 20}, {20, 60}}}, {{416, 363}, {}}}},
     40},
    {"Face_Mask_02_brush.png", true, kPinkItem, "pink mask.mp3",
     {"mask_mummy_2_%d.png", 10, {{{607, 522}, {{35, 40}, {20, 85}, {20, 175}, {100, 155}, {140, 85}, {100, 25}}}}},
     {"mask_babby_2_%d.png", 10, {{{400, 423}, {{35, 40}, {20, 175}, {105, 125}, {100, 15}}}}},
     40},
    {"Face_Mask_03_brush.png", true, kBlueItem, "blue mask.mp3",
     {"mask_mummy_3_%d.png", 10,
      {{{610, 543}, {{15, 40}}}, {{611, 591}, {{35, 40}, {90, 30}}}, {{644, 477}, {{40, 45}}},
       {{560, 482}, {{50, 20}, {20, 60}}}, {{601, 441}, {}}}},
     {"mask_babby_3_%d.png", 10,
      {{{413, 434}, {{20, 30}}}, {{408, 471}, {{15, 40}, {80, 30}}}, {{448, 389}, {{45, 55}}},
       {{373, 380}, {{45, 45}}}, {{420, 363}, {}}}},
     41},
}};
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
inline const std::array<Vec2, kMarkerCount> kMarkerHomes = {{
    {561, 606}, {581, 600}, {599, 590}, {599, 606}, {612, 572}, {624, 594}, {653, 594}, {609, 553}, {610, 534},
    {540, 521}, {550, 500}, {569, 512}, {561, 496}, {564, 471}, {575, 457}, {598, 446}, {629, 454}, {644, 473},
    {659, 487}, {643, 495}, {661, 505}, {672, 513}, {638, 516}, {427, 475}, {409, 478}, {416, 454}, {420, 432},
    {424, 421}, {338, 411}, {351, 393}, {382, 394}, {378, 378}, {396, 370}, {414, 362}, {366, 406}, {447, 404},
    {464, 407}, {457, 392}, {445, 385}, {437, 370}, {440, 480},
}};
inline constexpr int kZMarker = -1080, kZDrop = 9;
inline constexpr int kRinseMarkers = 40;   // marker 40 takes no part in rinsing
inline constexpr int kDropsToWipe = 40;    // the towel is done after this many
inline constexpr float kDropFall = 10, kDropFallTime = 1.5f;
inline constexpr float kDropDelayMin = 1.5f, kDropDelaySpread = 3.0f;

// ---------------------------------------------------------------- [SECTION] close-up

inline constexpr int kPimpleCount = 6;
struct Pimple {
    Vec2 position;  // in the mother layer
    Vec2 target;    // on screen while zoomed
};
inline const std::array<Pimple, kPimpleCount> kPimples = {{
    {{571, 602}, {580, 635}}, {{660, 588}, {682, 618}}, {{605, 526}, {618, 548}},
    {{559, 511}, {566, 529}}, {{656, 500}, {677, 518}}, {{583, 447}, {593, 457}},
}};
inline constexpr float kPimpleScale = 0.85f;
inline constexpr float kPimpleTargetSide = 10;

inline constexpr int kHairCount = 12;
struct Hair {
    const char* file;
    bool mirrored;
    Vec2 position;  // in the mother layer
    Vec2 target;
};
inline const std::array<Hair, kHairCount> kHairs = {{
    {"ph1_L_EB_1.png", false, {592, 575}, {597, 605}}, {"ph1_L_EB_2.png", false, {578, 573}, {583, 603}},
    {"ph1_L_EB_1.png", false, {570, 586}, {575, 616}}, {"ph1_L_EB_3.png", false, {551, 588}, {556, 618}},
    {"ph1_L_EB_2.png", false, {552, 579}, {557, 609}}, {"ph1_L_EB_4.png", false, {540, 582}, {545, 612}},
    {"ph1_R_EB_1.png", false, {633, 569}, {653, 594}}, {"ph1_R_EB_2.png", false, {650, 566}, {670, 591}},
    {"ph1_R_EB_4.png", false, {653, 576}, {673, 601}}, {"ph1_R_EB_4.png", true, {665, 568}, {685, 593}},
    {"ph1_R_EB_3.png", false, {671, 574}, {691, 599}}, {"ph1_R_EB_2.png", false, {682, 568}, {702, 593}},
}};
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

}  // namespace spa
