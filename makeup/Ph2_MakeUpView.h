#pragma once
// The make-up (activity 3). The mother sits at the centre right, the baby at
// the centre left, a table across the bottom; two shelves slide in from the
// edges with seven items (lips, eye shadow, blush on the left; eyebrows,
// lashes, eye liner, eye colour on the right). A tap on an item applies the
// colour its preview shows: a small copy flies from the finger onto the face,
// the character's picture changes when it lands, and the shelf moves on to
// the next colour. Sparkles and a spoken compliment go with most taps; the
// eyes follow the finger while it moves.
//
// The characters wear the process-wide look (app/Globals.h): the make-up
// chosen here and the hair, necklace and face design chosen in the dress-up.
// A tap writes the item's look variable at once; the picture follows 0.5 s
// later. Every visit starts the shelf over (lips, brows, lashes, liner and
// eyes at colour 5, eye shadow and blush at 1), whatever the look holds.
//
// Once every item has been tapped in a visit, the phase completes (once):
// confetti, a closing line and a pulsing next button. Next leads to the
// dress-up, previous to the spa, the back key and the panel's menu button to
// the activity selection.
//
// The source's sections are indexed at the top of Ph2_MakeUpView.cpp.
#include <array>
#include <cstdint>
#include <vector>

#include "app/Globals.h"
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

class Ph2_MakeUpView : public SceneFrame<Ph2_MakeUpView, ShelfActivity> {
public:
    static constexpr int kItems = 7;

    // The two colour cycles. Eye shadow and blush go 1 → … → 6 → 1, 6 taking
    // the colour off; the other items go 5 → 2 → 3 → 4 → 1 → 5, 1 being the
    // look's plain default.
    static bool isRemovable(int item) { return item == 2 || item == 3; }
    static int firstColour(int item) { return isRemovable(item) ? 1 : 5; }
    static int nextColour(int item, int colour);
    // The colour that puts nothing new on the face (no sparkle, no compliment).
    static int plainColour(int item) { return isRemovable(item) ? 6 : 1; }

    bool init() override;
    const char* className() const override { return "Ph2_MakeUpView"; }

    void Start_Sound(float dt = 0);        // the intro voice
    void unsh_label_vocal(float dt = 0);   // stops the intro voice
    void start_touch(float dt = 0);        // touches back on after a tap
    void update(float dt) override;        // the completion test
    void P2_Phase_complete(float dt = 0);
    void End_Sound(float dt = 0);          // the closing line
    void Mth_next();

    void delay_action_apply();             // the flights of a tap have landed
    void AppritiationSound();              // a line from the general table
    void AppritiationSound_items();        // the current item's own line, once a visit

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;

    // The settings panel's share picture leaves out the shelves, both
    // buttons and the hint.
    void hideForCapture() override;

    // The characters' pictures.
    struct Mother {
        eng::Sprite* backHair = nullptr;  // styles 1, 4 and 5 only
        eng::Sprite* body = nullptr;
        eng::Sprite* eyeWhite = nullptr;
        eng::Sprite* leftEye = nullptr;
        eng::Sprite* rightEye = nullptr;
        eng::Sprite* face = nullptr;
        eng::Sprite* eyebrows = nullptr;
        eng::Sprite* lips = nullptr;
        eng::Sprite* blush = nullptr;
        eng::Sprite* eyeShadow = nullptr;
        eng::Sprite* lashes = nullptr;
        eng::Sprite* liner = nullptr;
        eng::Sprite* necklace = nullptr;  // only while one is worn
        eng::Sprite* frontHair = nullptr;
    };
    struct Baby {
        eng::Sprite* backHair = nullptr;  // styles 1, 3 and 4 only
        eng::Sprite* body = nullptr;
        eng::Sprite* eyeWhite = nullptr;
        eng::Sprite* leftEye = nullptr;
        eng::Sprite* rightEye = nullptr;
        eng::Sprite* face = nullptr;
        eng::Sprite* lips = nullptr;
        eng::Sprite* eyebrows = nullptr;
        eng::Sprite* leftLash = nullptr;
        eng::Sprite* rightLash = nullptr;
        eng::Sprite* leftLiner = nullptr;
        eng::Sprite* rightLiner = nullptr;
        eng::Sprite* dress = nullptr;
        eng::Sprite* faceDesign = nullptr;  // only while a necklace is worn
        eng::Sprite* frontHair = nullptr;
    };

    // For the tests (items are numbered 1 to 7).
    const Mother& mother() const { return mother_; }
    const Baby& baby() const { return baby_; }
    int counter(int item) const { return counters_[slot(item)]; }
    eng::Sprite* preview(int item) const { return previews_[slot(item)]; }
    eng::Sprite* icon(int item) const { return icons_[slot(item)]; }
    bool isCompleted() const { return completed_; }
    bool isComplimentAllowed() const { return complimentAllowed(); }
    eng::MenuItem* nextButton() const { return nextButton_; }
    eng::Menu* nextMenu() const { return nextMenu_; }
    HintAnimation* hint() const { return hint_; }

private:
    static size_t slot(int item) { return static_cast<size_t>(item - 1); }
    void buildShelves();
    void buildMother();
    void buildBaby();
    void buildButtons();
    void tapItem(int item);
    void sendFlights(int item, int colour);
    // The character pictures an item colours, with their picture names.
    struct Worn {
        eng::Sprite* sprite;
        const char* picture;  // "…_%d.png", with the colour
    };
    std::vector<Worn> wornBy(int item) const;

    std::array<int, kItems> counters_{};         // the colour each item applies next
    std::array<bool, kItems> itemLinePlayed_{};  // its own line has been said this visit
    int appliedColour_ = 0;
    int currentItem_ = 0;
    bool completed_ = false;
    uint32_t introVoice_ = 0;    // 0 once stopped
    uint32_t closingVoice_ = 0;

    HintAnimation* hint_ = nullptr;
    ParticleSetup* sparkle1_ = nullptr;   // a burst where a colour lands
    ParticleSetup* sparkle2_ = nullptr;   // the baby's, for brows and eyes
    ParticleSetup* fullBurst_ = nullptr;  // the phase's confetti

    std::array<eng::Sprite*, kItems> plates_{};
    std::array<eng::Sprite*, kItems> previews_{};
    std::array<eng::Sprite*, kItems> icons_{};
    eng::Sprite* chair_ = nullptr;
    eng::Sprite* table_ = nullptr;
    eng::Layer* motherLayer_ = nullptr;
    eng::Layer* babyLayer_ = nullptr;
    Mother mother_;
    Baby baby_;

    eng::MenuItem* nextButton_ = nullptr;
    eng::Menu* nextMenu_ = nullptr;
};
