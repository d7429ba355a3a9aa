#pragma once
// The dress-up (activity 4), the last step of the chain. The mother stands at
// the centre right and the baby at the centre left, both wearing the make-up
// chosen earlier (the look variables of app/Globals.h); two wardrobes slide in
// from the screen edges with six items:
//
//   1 mother's hair   2 baby's hair   3 mother's dress   (left wardrobe)
//   4 baby's dress    5 necklace with the baby's face design
//   6 over-garment                                       (right wardrobe)
//
// A tap on an item advances that item's look, sends the new piece flying from
// the finger onto the character (one or two flying pictures, tag 5000), swaps
// the character's picture when it lands, sparkles and usually says a
// compliment (at most one every 1.5 s). Once every item has been tapped the
// done button (top right) pulses; pressing it, at any time, ends the dress-up:
// confetti, the wardrobes fly away and the settings panel keeps only its menu
// and share buttons. The eyes follow a moving finger. The previous button goes
// back to the make-up; the back key and the panel's menu button to the
// activity selection. What is chosen here stays in the look variables for the
// make-up and later visits until the main screen resets them.
#include <array>
#include <vector>

#include "common/SceneFrame.h"
#include "common/ShelfActivity.h"
#include "engine/core/Math.h"

namespace eng {
class Layer;
class Menu;
class MenuItem;
class Sprite;
}  // namespace eng
class HintAnimation;
class ParticleSetup;

class ph3_dressup : public SceneFrame<ph3_dressup, ShelfActivity> {
public:
    // The six wardrobe items, numbered as the player meets them.
    enum Item { MummyHair = 1, BabyHair, MummyDress, BabyDress, Necklace, OverGarment, kItems = OverGarment };
    // Look value of "nothing worn" (necklace, over-garment).
    static constexpr int kNothingWorn = 6;

    ph3_dressup() = default;
    bool init() override;
    const char* className() const override { return "ph3_dressup"; }

    // --- timed starts
    void sound_Delay(float dt = 0);  // the intro voice
    void show_hint(float dt = 0);
    void chack_done_method(float dt = 0);  // the done pulse, every frame

    // --- the settings panel's hold on the scene
    // The share picture shows the characters only: before the look is done
    // the done button, the previous button and the hint are hidden and the
    // wardrobes moved off the picture; after it, the three are hidden.
    void hideForCapture() override;

    // --- play
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    // Landing of an item's flights: the character takes the new piece.
    void delay_action_apply();   // mother's hair
    void delay_action_apply1();  // baby's hair
    void delay_action_apply2();  // mother's dress
    void delay_action_apply3();  // baby's dress
    void delay_action_apply4();  // necklace and face design
    void delay_action_apply5();  // over-garment
    // Finish items 5 and 6 on the frame after landing: show the pieces and
    // count the item's look on.
    void manage_var(float dt = 0);
    void move_var_1(float dt = 0);
    void AppritiationSound();
    void special_appriation();
    void special_appriation_1();

    // --- members, for the panel and the tests
    eng::Sprite* doneButton() const { return done_; }
    eng::Sprite* shelfPreview(int item) const { return validItem(item) ? previews_[item - 1] : nullptr; }
    eng::Layer* leftWardrobe() const { return leftShelf_; }
    eng::Layer* rightWardrobe() const { return rightShelf_; }
    HintAnimation* hint() const { return hint_; }
    // The landings' celebration layers, 1 and 2.
    ParticleSetup* sparkleLayer(int n) const { return n == 1 ? sparkle1_ : n == 2 ? sparkle2_ : nullptr; }
    bool isDone() const { return isDone_; }
    bool isDonePulsing() const { return donePulseStarted_; }
    int shelfCounter(int item) const { return validItem(item) ? shelfCounters_[item - 1] : 0; }
    int necklaceCounter() const { return necklaceCounter_; }
    int overGarmentCounter() const { return clothCounter_; }

    // The characters' parts, by name.
    enum class Mummy {
        BackHair, ClothBack, Body, EyeWhite, LeftEye, RightEye, Dress, Hand, Dress2Arm, Dress5Arm, Face,
        Eyebrows, Lips, Blush, EyeShadow, Lashes, Liner, Necklace, ClothUp, FrontHair, kCount
    };
    enum class Baby {
        BackHair, Body, EyeWhite, LeftEye, RightEye, Face, Lips, Eyebrows, LeftLash, RightLash, LeftLiner,
        RightLiner, Dress, FrontHair, FaceDesign, kCount
    };
    eng::Sprite* mummy(Mummy part) const { return mummy_[static_cast<size_t>(part)]; }
    eng::Sprite* baby(Baby part) const { return baby_[static_cast<size_t>(part)]; }

private:
    static bool validItem(int item) { return item >= 1 && item <= kItems; }

    void buildMummy();
    void buildBaby();
    void buildWardrobes();
    void buildButtons();

    void doneShow();
    void tapItem(int item);
    // The look the item's tap applies (after the shelf and look variable
    // moved on); 0 when the tap took the piece off (no flight).
    int advanceLook(int item);
    void launchFlights(int item, int look);
    void land(int item);
    // A compliment chosen by the landing, 0.1 s after it.
    void complimentAfterLanding(int item);
    // Says `file` when the compliment gate is open, and closes it for 1.5 s.
    void sayCompliment(const char* file);
    void hideHint();
    void showHairBack(eng::Sprite* back, const char* pattern, int style, bool hasBack);

    std::array<eng::Sprite*, static_cast<size_t>(Mummy::kCount)> mummy_{};
    std::array<eng::Sprite*, static_cast<size_t>(Baby::kCount)> baby_{};
    eng::Layer* mummyLayer_ = nullptr;
    eng::Layer* babyLayer_ = nullptr;
    std::array<eng::Sprite*, kItems> previews_{};
    std::array<eng::Sprite*, 6> plates_{};
    eng::Sprite* done_ = nullptr;
    HintAnimation* hint_ = nullptr;
    // Celebration layers for the landings.
    ParticleSetup* sparkle1_ = nullptr;
    ParticleSetup* sparkle2_ = nullptr;
    std::array<int, kItems> shelfCounters_{};  // picture each preview shows next
    int necklaceCounter_ = 1;         // look value the necklace applies next
    int clothCounter_ = 1;            // look value the over-garment applies next
    bool donePulseStarted_ = false;
    bool isDone_ = false;             // the done button was pressed (latch)
    unsigned introVoice_ = 0;
};
