#pragma once
// The spa (activity 2): a fixed treatment for the mother and the baby at once.
// Exactly one tool is offered at a time (its shelf item is opaque, pulses and
// the hint hand blinks at it); the player drags it over the faces until its
// work is done and the next one is offered. In order: purple mask, shower,
// towel, pink mask, shower, towel, zoom in, pimple cleaner, tweezers, zoom out,
// blue mask, eye masks with the clock, shower, towel, phase complete.
//
// The step number is the whole progress record: odd steps offer a tool, the
// even step after it has that tool in hand (table in ph1_SpaView.cpp). The
// rinse count and the mask number tell the three showers and towels apart.
//
// The scene's code is split by treatment:
//   ph1_SpaView.cpp  building, the step machine, picking and releasing, eyes, leaving
//   SpaMasks.cpp     the snapshot, brushing the masks on, completing a mask
//   SpaCloseUp.cpp   zoom, pimples, eyebrow hairs, eye masks and clock
//   SpaShower.cpp    shower, rinse, water drops, towel, phase complete
// Positions and numbers are in SpaLayout.h.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "app/Globals.h"
#include "common/CaptureHiding.h"
#include "common/SceneFrame.h"
#include "spa/SpaLayout.h"

namespace eng {
class Layer;
class Menu;
class MenuItemImage;
class ParticleSystem;
class RenderTexture;
class Sprite;
}  // namespace eng
class HintAnimation;
class ParticleSetup;

class ph1_SpaView : public SceneFrame<ph1_SpaView, ActivityLayer> {
public:
    bool init() override;
    const char* className() const override { return "ph1_SpaView"; }

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches) override;
    // Every frame: the rinse check.
    void update(float dt) override;

    // Timed starts and locks.
    void Start_Sound(float dt = 0);
    void start_touch(float dt = 0);
    void manage_tool_touch(float dt = 0);
    void maskMoveSFX(float dt = 0);
    void closeEye();
    void openEye();

    // Masks (SpaMasks.cpp).
    void visitRenderTexture();
    // Shower (SpaShower.cpp).
    void showerMove(float dt = 0);
    void showerMoveSFX(float dt = 0);
    void changeOpacity(float dt = 0);
    void P1_Phase_complete(float dt = 0);
    // Close-up and eye masks (SpaCloseUp.cpp).
    void ZoomIn_Char_Meth(float dt = 0);
    void ZoomOut_Char_Meth(float dt = 0);
    void relese_obj_ZoomOutTime(float dt = 0);
    void finish_eyeMask(float dt = 0);

    // Leaving the scene.
    void Mth_next(eng::Node* sender = nullptr);
    void Mth_prev(eng::Node* sender = nullptr);

    int step() const { return step_; }

    // The settings panel's hooks: it moves the previous arrow, and hides the
    // shelves, the arrows and the hint hand for the share picture.
    eng::Node* previousButtonMenu() override;
    void hideForCapture() override;
    void restoreAfterCapture() override;

private:
    friend class SpaTestAccess;

    // --- building (ph1_SpaView.cpp)
    void buildShelves();
    void buildCharacters();
    void buildFrontPictures(bool inLayers);
    void buildTools();
    void buildMasks();
    void buildMarkersAndDrops();
    void buildMenus();
    void startIdleBlink();

    // --- shelf and hints
    eng::Sprite* item(int number) const { return items_[static_cast<size_t>(number - 1)]; }
    // The item becomes the one on offer: opaque and pulsing.
    void offerItem(int number);
    void setItemUsed(int number);
    void squashItem(int number);
    void blinkHintAt(int number, float delay);
    void blinkHint(const eng::Vec2& point, float delay, bool mirrored);
    void hideHint();
    void hideRoundHints(int from, int to);
    void celebrateBothFaces();
    void setControlsShown(bool shown);
    void touchesOffFor(float seconds);

    // --- the step machine: one row per offer (the table is in ph1_SpaView.cpp)
    enum class StepHint {
        None,          // nothing new is shown
        Slide,         // the hand slides from the shelf towards the faces
        PimpleRounds,  // a round hint on each pimple still there
        BrowRounds,    // a round hint on each brow
    };
    // The step the spa is over at (touches stay off).
    static constexpr int kLastStep = 20;
    struct Step {
        int offer;                                          // the odd step that offers the item
        int item;                                           // the shelf item on offer
        bool toolInHand;                                    // a pick takes the tool into hand (step offer + 1)
        StepHint hint;                                      // shown when the tool is picked
        void (ph1_SpaView::*pick)();                        // what the pick does besides
        void (ph1_SpaView::*move)(const eng::Vec2& touch);  // a finger move with the tool in hand
        void (ph1_SpaView::*lift)();                        // the finger lifted with the tool in hand
        // The step its finished work leads to. The shower and the towel come
        // three times: an entry a rinse (first, second, third); the others
        // come once and say it three times.
        std::array<int, 3> next;
    };
    static const Step kSteps[];
    static std::span<const Step> steps();
    // The row whose tool is in hand at `step`; null when none is (an offer, the eye-mask show, the end).
    static const Step* stepInHand(int step);
    // The row that offers `item`, or has it in hand.
    static const Step& stepOf(int item);
    // Where the finished work of `item` leads, at the current rinse.
    int nextStep(int item) const;
    void takeBrush();
    void takeShower();
    void takeTowel();
    void takeCleaner();
    void takeTweezers();
    void putBrushBack();
    void putShowerBack();
    void putTowelBack();
    void putCleanerBack();
    void putTweezersBack();
    void putBack(eng::Sprite* tool, int number);

    // --- touches
    eng::Vec2 readTouch(const std::vector<eng::Touch*>& touches);
    bool pickOffered(int offerStep, int itemNumber);
    void pickTool(const Step& step);
    void releaseTool();

    // --- masks (SpaMasks.cpp)
    int maskInHand() const;  // 0-2 while a brush is in hand, else -1
    void brushMove(const eng::Vec2& touch);
    void completeMask(int mask);
    void offerNextMask(int mask);
    void newSnapshot();
    void cutOut(eng::Sprite* eyeWhite);
    void playToolSound(const char* file, float guard);
    void stopToolSound();

    // --- close-up (SpaCloseUp.cpp)
    void cleanerMove(const eng::Vec2& touch);
    void tweezerMove(const eng::Vec2& touch);
    void startEyeMasks();
    void moveFrontPictures(bool intoLayers);

    // --- shower and towel (SpaShower.cpp)
    void showerFollow(const eng::Vec2& touch);
    void towelMove(const eng::Vec2& touch);
    void completeTowel();
    void stopShowerInput();
    void startDropLoops();

    // --- state (in the order the treatment uses it)
    uint8_t pickLock_ = 0;          // a just-picked tool blocks picks for 0.3 s
    uint8_t hurtLineSaid_ = 0;      // "AW IT HURTS .mp3" said in this visit
    int step_ = 1;
    int hiddenMarkers_ = 0;
    int wipedDrops_ = 0;
    uint8_t showerTimerArmed_ = 0;
    uint8_t motherRinsed_ = 0, babyRinsed_ = 0;
    int maskNumber_ = 0;            // mask last completed, 1-3
    uint8_t showerOn_ = 0;
    uint8_t toolSoundPlaying_ = 0;
    uint32_t toolSoundId_ = 0;
    uint32_t showerSoundId_ = 0;
    uint8_t showerSoundArmed_ = 0;
    uint32_t voiceId_ = 0;
    int rinseCount_ = 0;            // showers completed, 0-3
    eng::Vec2 location_;            // the current touch, in the layer's space
    eng::Vec2 paintPoint_ = spa::kParked, previousPaintPoint_ = spa::kParked;

    // --- components
    HintAnimation* hint_ = nullptr;
    std::array<HintAnimation*, 6> roundHints_{};  // one a pimple (the first two also for the brows)
    ParticleSetup* babyParticles_ = nullptr;
    ParticleSetup* motherParticles_ = nullptr;
    ParticleSetup* phaseParticles_ = nullptr;     // the phase complete
    CaptureHiding capture_;  // what the share picture leaves out, until it is taken

    // --- pictures
    eng::Sprite* chair_ = nullptr;
    eng::Sprite* table_ = nullptr;
    eng::Layer* leftShelf_ = nullptr;
    eng::Layer* rightShelf_ = nullptr;
    std::array<eng::Sprite*, spa::kItemCount> items_{};
    eng::Layer* motherLayer_ = nullptr;
    eng::Layer* babyLayer_ = nullptr;
    std::array<eng::Sprite*, spa::kMotherPartCount> motherParts_{};
    std::array<eng::Sprite*, spa::kBabyPartCount> babyParts_{};
    std::array<eng::Sprite*, spa::kPimpleCount> pimples_{};
    std::array<eng::Sprite*, spa::kHairCount> hairs_{};
    // In front of the snapshot; rebuilt into the layers while zoomed.
    eng::Sprite* motherFrontHair_ = nullptr;
    eng::Sprite* babyFrontHair_ = nullptr;
    eng::Sprite* motherEyePicture5_ = nullptr;
    eng::Sprite* motherEyePicture6_ = nullptr;
    eng::Sprite* motherBlink_ = nullptr;
    eng::Sprite* babyBlink_ = nullptr;
    eng::Sprite* motherClosedEyes_ = nullptr;
    eng::Sprite* babyClosedEyes_ = nullptr;

    // --- tools
    std::array<eng::Sprite*, spa::kMaskCount> brushes_{};
    eng::Sprite* cleaner_ = nullptr;
    eng::Sprite* cleanerTip_ = nullptr;
    eng::Sprite* tweezerBack_ = nullptr;
    eng::Sprite* tweezerUp_ = nullptr;
    eng::Sprite* tweezerTip_ = nullptr;
    eng::Sprite* motherEyeMask_ = nullptr;
    eng::Sprite* babyEyeMask_ = nullptr;
    eng::Sprite* shower_ = nullptr;
    eng::ParticleSystem* spray_ = nullptr;
    std::array<eng::Sprite*, spa::kStreamBoxes> streamBoxes_{};
    eng::Sprite* towel_ = nullptr;
    eng::Sprite* towelHitBox_ = nullptr;
    eng::ParticleSystem* pluckSparkle_ = nullptr;
    eng::Sprite* clock_ = nullptr;
    eng::Sprite* clockShortHand_ = nullptr;
    eng::Sprite* clockLongHand_ = nullptr;

    // --- masks, markers, drops
    // Pieces of each mask: [mask][0 mother / 1 baby] -> pieces in order.
    std::array<std::array<std::vector<eng::Sprite*>, 2>, spa::kMaskCount> maskPieces_{};
    std::array<std::vector<eng::ParticleSystem*>, spa::kMaskCount> maskSparkles_{};
    eng::RenderTexture* snapshot_ = nullptr;
    eng::Sprite* eraseStamp_ = nullptr;
    std::array<eng::Sprite*, spa::kMarkerCount> markers_{};
    std::array<eng::Sprite*, spa::kMarkerCount> drops_{};

    // --- arrows
    eng::MenuItemImage* nextItem_ = nullptr;
    eng::MenuItemImage* prevItem_ = nullptr;
    eng::Menu* nextMenu_ = nullptr;
    eng::Menu* prevMenu_ = nullptr;
};
