#pragma once
// The frame of the two shelf activities, the make-up and the dress-up: two
// shelves that slide in from the screen's edges; a tap on an item sends
// copies flying from the finger onto the characters (kFlightTag) and the
// picture changes when they land; spoken compliments at most once per gap
// (a gate that times itself); the eyes follow a moving finger and go back to
// rest when it lifts; the share picture leaves out the scene's controls and
// gets them back exactly; completion comes once every item has been used in
// a visit; the previous button leads to the previous activity of the chain.
// What the two scenes do differently (their items, cycles, landings, the
// completion show) stays in each scene.
#include <functional>
#include <initializer_list>
#include <vector>

#include "common/CaptureHiding.h"
#include "common/ComplimentGate.h"
#include "common/EyeGlance.h"
#include "common/Flights.h"
#include "common/SceneFrame.h"

namespace eng {
class Layer;
class Menu;
class MenuItem;
}  // namespace eng

class ShelfActivity : public ActivityLayer {
public:
    // Tag of the pictures in flight from the finger to the characters.
    static constexpr int kFlightTag = 5000;

    // A moving finger: the eyes follow it.
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    // The lift: the eyes back at rest, and the touch's place in the log.
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    // A cancelled touch (the app left the screen) lets the eyes go like a lift.
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches) override { onTouchesEnded(touches); }

    // The previous activity of the chain (the previous button).
    void Mth_prev();

    void DoEyeRotation();    // the eyes towards the last touch
    void StopEyeRotation();  // the eyes at rest

    // The settings panel moves the previous button aside; the share picture
    // is put back as it was after capture (what is hidden is the scene's choice).
    eng::Node* previousButtonMenu() override;
    void restoreAfterCapture() override { capture_.restore(); }

    eng::Menu* previousMenu() const { return prevMenu_; }
    eng::Layer* leftShelf() const { return leftShelf_; }
    eng::Layer* rightShelf() const { return rightShelf_; }
    bool complimentAllowed() const { return complimentGate_.isOpen(); }
    // Whether item `item` (from 1) has been used since the visit began or the last completion.
    bool itemUsed(int item) const;

protected:
    // The activity's opening (ActivityLayer::initActivity), the compliment
    // gate open on this scene's clock, and `items` items, none used.
    bool initShelfActivity(SceneId scene, int items);
    // The two shelves, added to the scene, sliding in from x = leftFrom and
    // rightFrom to their places.
    void buildShelves(float leftFrom, float rightFrom);
    // The previous button (btn_pre.png) in its menu at `at` (z 100, 0.85 across).
    void buildPreviousButton(const eng::Vec2& at);
    // The eyes that follow the finger: eyeball = rest + (finger − centre) × follow.
    void restEyes(const eng::Vec2& centre, float follow, std::initializer_list<eng::Node*> eyes);
    // Sends `pictures` from the last touch (kFlightTag); `landed` runs once they have all arrived.
    void sendFlights(const std::vector<Flights::Picture>& pictures, float growTime, std::function<void()> landed);

    void markUsed(int item);
    bool allUsed() const;
    void clearUsed();

    // The last touch, in this layer's space.
    eng::Vec2 location_;
    ComplimentGate complimentGate_;  // a compliment at most once per ComplimentGate::kGap
    CaptureHiding capture_;          // what the share picture leaves out, until it is taken
    eng::Layer* leftShelf_ = nullptr;
    eng::Layer* rightShelf_ = nullptr;
    eng::MenuItem* prevButton_ = nullptr;
    eng::Menu* prevMenu_ = nullptr;

private:
    EyeGlance glance_;
    std::vector<bool> used_;
};
