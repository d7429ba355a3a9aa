// [SECTION] shelf
// The salon's tool shelf: picking, paging and ResetAllFlag.
#include "engine/scene/ControlTrace.h"
#include "engine/actions/Actions.h"
#include "engine/platform/Sound.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "salon/SalonLayer.h"
#include "salon/SalonShelf.h"

namespace {
// Turns taps on the shelf into one active tool or colour and swaps the visible page of items. A
// tap is tested against the arrows, then the tools, then the bottles; a pick or page change first
// runs the full reset, then marks its own choice, so that order keeps a single choice active.
// Running actions double as state: a picked item wiggles until the next reset, and an item with an
// action ignores taps.
constexpr const char* kTapSound = "tap button.mp3";
// The picked item's wiggle: to -10 degrees and back to +10, a second each way.
constexpr float kWiggleAngle = 10.0f;
constexpr float kWiggleTime = 1.0f;
}  // namespace

// Leaves toolInUse_, page_ and colour_ as they are; only the active marks are cleared, so a caller
// sets its new choice after this call.
void SalonLayer::ResetAllFlag() {
    // The tools' sounds end; a comment or the greeting says its words to the end.
    eng::audio().stopAllEffectsExceptVoices();
    hintHand_->stopAllActions();
    hintHand_->setPosition(kOffScreen);
    hintHand_->setVisible(false);
    hintActive_ = true;
    for (eng::Node* n : std::initializer_list<eng::Node*>{shampooHand_, towel_, shower_, spray_, blowerAir_, sparkle_})
        n->setPosition(kOffScreen);
    // Stopping the endless wiggle also makes the tool tappable again.
    for (int n = 1; n <= kToolCount; ++n) {
        tools_[n]->stopAllActions();
        tools_[n]->setRotation(0);
        tools_[n]->setPosition(kShelfTools[n].home);
        // The shower is skipped because picking it up never moves its anchor.
        if (n != kShower) tools_[n]->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    }
    for (int n = 1; n <= kBottleCount; ++n) {
        // Both bottle pages share six places: bottle 8 gives index 7 % 6 = 1, so x is 275, as for
        // bottle 2.
        const eng::Vec2 row(kBottleRowX[(n - 1) % 6], kBottleRowY);
        for (eng::Sprite* s : {bottles_[n], overlays_[n]}) {
            s->stopAllActions();
            s->setPosition(row);
            s->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            s->setRotation(0);
        }
    }
    active_.fill(false);
    colourActive_ = false;
}

void SalonLayer::pickUpAnimation(eng::Sprite* item, bool move) {
    item->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateTo::create(kWiggleTime, -kWiggleAngle), eng::RotateTo::create(kWiggleTime, kWiggleAngle), nullptr)));
    const bool shower = item == tools_[kShower];
    if (move) {
        const eng::Vec2 p = item->getPosition();
        // The target is absolute, taken from the resting place: the shower rises from y 105.22 to
        // 140.22, other items by one point.
        item->runAction(eng::MoveTo::create(0.3f, eng::Vec2(p.x, p.y + (shower ? 35.0f : 1.0f))));
    }
    // The lower anchor makes the item swing about a point nearer its bottom and, with its position
    // unchanged, draws it a fifth of its height higher.
    if (!shower) item->setAnchorPoint(eng::Vec2(0.5f, 0.3f));
}

bool SalonLayer::tappable(const eng::Sprite* item, eng::Vec2 point) const {
    // The visibility test separates pages whose items share a place, such as tools 4 and 7 at x
    // 221.47. The action test also blocks an arrow during its 0.3 second press.
    return item->boundingBox().containsPoint(point) && item->getNumberOfRunningActions() == 0 && item->isVisible() &&
           !toolInUse_;
}

bool SalonLayer::shelfTap(eng::Vec2 point) {
    if (tappable(nextArrow_, point) && page_ < kPageCount) {
        eng::traceControl("page", "next");
        changePage(+1);
        return true;
    }
    if (tappable(previousArrow_, point) && page_ > 1) {
        eng::traceControl("page", "previous");
        changePage(-1);
        return true;
    }
    for (int n = 1; n <= kToolCount; ++n) {
        if (!tappable(tools_[n], point)) continue;
        pickTool(n);
        return true;
    }
    for (int n = 1; n <= kBottleCount; ++n) {
        if (!tappable(bottles_[n], point)) continue;
        pickBottle(n);
        return true;
    }
    return false;
}

void SalonLayer::pickTool(int number) {
    if (number < 1 || number > kToolCount) return;
    eng::traceControl("tool", std::to_string(number));
    ResetAllFlag();
    // Played after the reset, which would otherwise cut it off with the other effects.
    eng::audio().playEffect(kTapSound);
    active_[number] = true;
    tools_[number]->setRotation(0);
    pickUpAnimation(tools_[number], true);
}

void SalonLayer::pickBottle(int number) {
    if (number < 1 || number > kBottleCount) return;
    eng::traceControl("bottle", std::to_string(number));
    ResetAllFlag();
    eng::audio().playEffect(kTapSound);
    // Bottle and overlay are separate sprites, so both get the same motion to stay aligned.
    for (eng::Sprite* s : {bottles_[number], overlays_[number]}) {
        s->setRotation(0);
        pickUpAnimation(s, false);
    }
    colourActive_ = true;
    colour_ = kBottleTints[number];
}

void SalonLayer::removeBubblesAndDrops() {
    // The tag counters are not rewound, so later bubbles and drops continue the numbering.
    bubbles_->removeAllChildren(true);
    drops_->removeAllChildren(true);
}

void SalonLayer::showPage(int page, bool visible) {
    forEachShelfItem(page, [&](int n, bool bottle) {
        if (bottle) {
            bottles_[n]->setVisible(visible);
            overlays_[n]->setVisible(visible);
        } else {
            tools_[n]->setVisible(visible);
        }
    });
}

void SalonLayer::preselect(int page) {
    // The number means a tool on pages 1 to 4 and a bottle after that: page 3 gives tool 7, page 6
    // gives bottle 7.
    const int n = kPagePreselect[page];
    if (page <= 4) {
        active_[n] = true;
        pickUpAnimation(tools_[n], true);
    } else {
        colourActive_ = true;
        colour_ = kBottleTints[n];
        pickUpAnimation(bottles_[n], true);
        pickUpAnimation(overlays_[n], true);
    }
}

void SalonLayer::changePage(int step) {
    ResetAllFlag();
    eng::audio().playEffect(kTapSound);
    removeBubblesAndDrops();
    eng::Sprite* pressed = step > 0 ? nextArrow_ : previousArrow_;
    pressed->runAction(eng::Sequence::create(eng::ScaleTo::create(0.15f, 0.9f), eng::ScaleTo::create(0.15f, 1.0f), nullptr));
    (step > 0 ? previousArrow_ : nextArrow_)->setVisible(true);
    showPage(page_, false);
    // No range check here; shelfTap lets a step through only when it stays within pages 1 to 6.
    page_ += step;
    showPage(page_, true);
    if (page_ == kPageCount) nextArrow_->setVisible(false);
    if (page_ == 1) previousArrow_->setVisible(false);
    // Must follow the reset above, which would clear this choice and stop its wiggle.
    preselect(page_);
}
