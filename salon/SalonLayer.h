#pragma once
// The hair salon, one implementation for both chairs: the mother's
// (hair_saloon_mummy_new) and the baby's (HairSalon) are this layer with a
// different character record (salon/SalonCharacter.h).
//
// The player picks a tool or a colour bottle from the shelf along the bottom
// (six pages of three tools or six bottles) and drags a finger over the hair;
// every accepted move (10 points or more from the last one) applies the
// active tool to every strand it reaches. There is no goal: the next button
// leads to the spa at any time, the back key to the activity selection.
//
// Sections (search for the marker):
//   [SECTION] init    scenery, shelf, followers, strands, the start sequence (SalonLayer.cpp)
//   [SECTION] touch   began / moved / ended, the tool dispatch, release and comments
//   [SECTION] hint    the salon's own hint hand
//   [SECTION] next    the next button, the settings panel's share picture
//   [SECTION] shelf   picking, paging, ResetAllFlag (SalonShelf.cpp)
//   [SECTION] wash    shampoo, shower, towel (SalonTools.cpp)
//   [SECTION] cut     scissors, trimmer, razor and their falling pieces
//   [SECTION] style   comb, blower, straightener, curlers, hair grow, colour
//   [SECTION] face    blinks, expressions, the blowing face (SalonFace.cpp)
#include <array>

#include "common/CaptureHiding.h"
#include "common/SceneFrame.h"
#include "engine/core/Math.h"
#include "salon/HairModel.h"
#include "salon/HairPainter.h"
#include "salon/SalonCharacter.h"

namespace eng {
class Menu;
class MenuItem;
class ParticleSystem;
class Sprite;
class SpriteBatch;
}  // namespace eng

// Tools by their shelf number (1 to 12).
enum SalonTool {
    kShampoo = 1, kTowel, kShower, kHairGrow, kComb, kBlower, kScissors, kTrimmer, kStraightener, kCurler,
    kRollCurler, kRazor,
};
inline constexpr int kToolCount = 12;
inline constexpr int kBottleCount = 12;
inline constexpr int kPageCount = 6;

class SalonLayer : public ActivityLayer {
public:
    // Tags of the first bubble and the first drop; each new one takes the next tag.
    static constexpr int kFirstBubbleTag = 5000;
    static constexpr int kFirstDropTag = 2000;
    // Foam and water stop growing here: a head is well covered long before, and
    // the frame stays light however long a child scrubs.
    static constexpr size_t kMaxBubbles = 2000;
    static constexpr size_t kMaxDrops = 500;
    // A move shorter than this (points) is ignored.
    static constexpr float kMinimumMove = 10.0f;
    // Where pictures wait while they are not in use.
    static constexpr eng::Vec2 kOffScreen{-2000.0f, -2000.0f};
    // Developer switch: strands stay in their built, upright state (no default
    // style) so new roots can be tapped out with the touch-ended log lines.
    static constexpr bool kDumpSwitch = false;

    // --- shared with the tools and the tests
    void ResetAllFlag();
    void Start_Sound(float dt = 0);
    void ShowHint(float dt = 0);
    void ParticleOnHint();
    void Settings(eng::Node* item) {}  // the legacy buttons' callback: nothing
    void Mth_next();
    void RemoveChildSeq(eng::Node* node);
    void RemoveChildBubble(eng::Node* node);
    void RemoveChildDrop(eng::Node* node);

    // wash, cut, style: one accepted move of a tool at `point` (layer space)
    void Shampoo_Method(eng::Vec2 point);
    void Shower_Method(eng::Vec2 point);
    void Towel_Method(eng::Vec2 point);
    void CombMethod(eng::Vec2 point);
    void BlowerMethod(eng::Vec2 point);
    void SccisorMethod(eng::Vec2 point);
    void TrimmerMethod(eng::Vec2 point);
    void RazorMethod(eng::Vec2 point);
    void StraightMethod(eng::Vec2 point);
    void CurlMethod(eng::Vec2 point);
    void SoftCurlMethod(eng::Vec2 point);
    void HairOilMethod(eng::Vec2 point);
    void ColorMethod(eng::Vec2 point);
    static float changingAngleAccordingToCoordinateSystem(eng::Vec2 from, eng::Vec2 to, float angle) {
        return angle + 270.0f;
    }
    void ParticleGenerator(eng::Sprite* strand, eng::Vec2 point, float length);

    // [SECTION] face
    void EyeAnimation();
    void Happy_Animation();
    void Angry_Animation();
    void Sad_Animation();
    void Normal_Animation();
    void Random_Animation(float dt = 0);

    // --- input
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    // A touch the system takes away ends like a lifted finger, but picks nothing from the shelf.
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches) override { touchEnded(touches, false); }

    // --- what the tests and the benchmark look at
    HairModel& hair() { return hair_; }
    HairPainter& hairPainter() { return painter_; }
    const SalonCharacter& character() const { return *who_; }
    eng::Sprite* tool(int number) const { return tools_[number]; }
    eng::Sprite* bottle(int number) const { return bottles_[number]; }
    eng::Sprite* overlay(int number) const { return overlays_[number]; }
    eng::Sprite* nextArrow() const { return nextArrow_; }
    eng::Sprite* previousArrow() const { return previousArrow_; }
    eng::Sprite* touchProbe() const { return probe_; }
    eng::Sprite* movingShower() const { return shower_; }
    eng::Sprite* towelPicture() const { return towel_; }
    eng::Sprite* hintHand() const { return hintHand_; }
    eng::Sprite* eyeball(int i) const { return eyeballs_[i]; }
    eng::Sprite* eyebrowsSprite() const { return eyebrows_; }
    eng::Sprite* mouthSprite() const { return mouth_; }
    eng::SpriteBatch* bubbleLayer() const { return bubbles_; }
    eng::SpriteBatch* dropLayer() const { return drops_; }
    eng::Menu* nextMenu() const { return nextMenu_; }
    eng::Sprite* shelfPanel() const { return shelfPanel_; }
    int page() const { return page_; }
    bool isActive(int toolNumber) const { return active_[toolNumber]; }
    bool colourActive() const { return colourActive_; }
    eng::Color3B currentColour() const { return colour_; }
    bool toolInUse() const { return toolInUse_; }
    bool hintActive() const { return hintActive_; }
    int bubbleTagCounter() const { return bubbleTag_; }
    int dropTagCounter() const { return dropTag_; }
    void setTouchStart(eng::Vec2 p) { start_ = last_ = p; }
    // Picks a tool or a bottle as a shelf tap does (tests, benchmark).
    void pickTool(int number);
    void pickBottle(int number);

    // Draws the children as the engine would, except the hair and the colour
    // bottles, which the hair painter draws (salon/HairPainter.h).
    void visit(eng::Renderer& r, const eng::AffineTransform& parentToWorld) override;

    // The settings panel's share picture: the salon's row of the share table.
    void hideForCapture() override;
    void restoreAfterCapture() override;

protected:
    bool initSalon(const SalonCharacter& who);

private:
    // [SECTION] init
    void buildCharacter();
    void buildShelf();
    void buildFollowers();
    void buildLegacyButtons();
    void buildNextButton();
    // [SECTION] touch
    eng::Vec2 layerPoint(const std::vector<eng::Touch*>& touches) const;
    void touchEnded(const std::vector<eng::Touch*>& touches, bool shelfTaps);
    void applied(int toolNumber);
    void eyeFollow(eng::Vec2 point);
    void release();
    void showPanelAndNext();
    void hidePanelAndNext();
    // [SECTION] shelf
    bool shelfTap(eng::Vec2 point);
    bool tappable(const eng::Sprite* item, eng::Vec2 point) const;
    void changePage(int step);
    void showPage(int page, bool visible);
    void preselect(int page);
    void pickUpAnimation(eng::Sprite* item, bool move);
    void removeBubblesAndDrops();
    // [SECTION] wash
    void createBubble(eng::Vec2 point);
    void createDrop(const HairSet& set, size_t i);
    void sweep(eng::Vec2 point);  // the comb's and the towel's turn
    // [SECTION] face
    void showExpression(const SalonFace& face);
    void blowingFaceStart();
    void blowingFaceEnd();
    void blowerStart();

    const SalonCharacter* who_ = &kMotherSalon;
    HairModel hair_;
    HairPainter painter_;

    eng::Vec2 start_, last_;
    std::array<eng::Sprite*, kToolCount + 1> tools_{};
    std::array<eng::Sprite*, kBottleCount + 1> bottles_{};
    std::array<eng::Sprite*, kBottleCount + 1> overlays_{};
    std::array<bool, kToolCount + 1> active_{};
    bool colourActive_ = false;
    bool toolInUse_ = false;
    bool toolSoundLatch_ = true;
    int page_ = 1;
    bool hintActive_ = true;
    eng::Color3B colour_{0, 0, 0};
    int bubbleTag_ = kFirstBubbleTag;
    int dropTag_ = kFirstDropTag;
    float POSX = 1, POSY = 1;

    eng::Sprite* shelfPanel_ = nullptr;
    eng::Sprite* nextArrow_ = nullptr;
    eng::Sprite* previousArrow_ = nullptr;
    eng::Sprite* hintHand_ = nullptr;
    eng::Sprite* probe_ = nullptr;
    eng::Sprite* shampooHand_ = nullptr;
    eng::Sprite* towel_ = nullptr;
    eng::Sprite* shower_ = nullptr;
    eng::ParticleSystem* spray_ = nullptr;
    eng::ParticleSystem* blowerAir_ = nullptr;
    eng::ParticleSystem* sparkle_ = nullptr;
    eng::SpriteBatch* bubbles_ = nullptr;
    eng::SpriteBatch* drops_ = nullptr;
    eng::Menu* nextMenu_ = nullptr;
    eng::MenuItem* nextItem_ = nullptr;

    // character
    std::array<eng::Sprite*, 2> eyeballs_{};
    std::array<eng::Sprite*, 2> eyelids_{};
    eng::Sprite* eyebrows_ = nullptr;
    eng::Sprite* head_ = nullptr;  // the head's picture (the fringe goes over it)
    eng::Sprite* mouth_ = nullptr;

    // What hideForCapture hid, so restoreAfterCapture shows exactly that.
    CaptureHiding capture_;
};
