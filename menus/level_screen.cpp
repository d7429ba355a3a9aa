/*
 * Shows the activities as a sliding strip and starts the one in the centre. The shared which_level
 * says which picture that is: init() slides the strip to it, the arrows change it by one as they
 * slide the strip one step, and phaseSelected() turns it into a scene. An arrow's opacity is also
 * its state, since only a fully opaque arrow takes touches. Slides, rescaling and the touch lock
 * are timed to each other, so their durations must be changed together.
 */
#include "menus/level_screen.h"

#include <iterator>
#include <string>

#include "app/ActivityChain.h"
#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/SoundSwitches.h"
#include "bridge/demoClass.h"
#include "common/LanguageSelection.h"
#include "common/SpritePlacement.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/platform/Sound.h"
#include "engine/scene/ControlTrace.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// The screen's pictures, in the order they are added.
constexpr SpritePlacement kBackground{"lvl_bg.png", {512, 384}};
constexpr SpritePlacement kLanguageButton{"mulity.png", {170, 700}, {0.75f, 0.9f}, 10};
constexpr SpritePlacement kHomeButton{"home.png", {70, 700}, {1.0f, 1.15f}, 10};
constexpr SpritePlacement kNextArrow{"next.png", {960, 384}, {1, 1}, 10};
constexpr SpritePlacement kPreviousArrow{"previous.png", {64, 384}, {1, 1}, 10};
// The activity strip, a picture a level of the activity chain (app/ActivityChain.h)
// from the left: level n is centred when the strip has slid by -kStripStep (n - first).
constexpr float kStripStep = 1000;
// `index` counts from 0 at the first level. Index 0 sits at x = 512, the middle of the design
// width, and index 2 at 512 + 2000 = 2512, until the strip slides.
SpritePlacement stripPicture(int index) {
    return {selectionPicture(firstLevel() + index), {512 + kStripStep * static_cast<float>(index), 384}, {0.9f, 0.9f}};
}

}  // namespace

bool level_screen::init() {
    if (!Layer::init()) return false;
    audio().stopMusic();
    audio().playMusic("LEVEL SCREEN.mp3", true);
    restoreSoundIfOn(SoundSwitch::Music);
    setKeypadEnabled(false);
    setTouchEnabled(true);
    hay_hair_sallon = 0;
    busy_ = false;

    demoClass::ZORQPromotion_ShowHomeScreenPopup(false);
    scheduleOnce(&level_screen::ShowCustPopup, 1.0f);

    background_ = placeSprite(this, kBackground);
    language_ = placeSprite(this, kLanguageButton);
    home_ = placeSprite(this, kHomeButton);

    // One round lasts 1.0 + 4 x 0.1 = 1.4 s. It ends on the scale from kHomeButton, so every round
    // starts from the same size; the language button below works the same way with its own resting
    // scale.
    home_->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f), ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f), ScaleTo::create(0.1f, 1.1f),
        ScaleTo::create(0.1f, 1.0f, 1.15f))));
    language_->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f), ScaleTo::create(0.1f, 0.8f), ScaleTo::create(0.1f, 1.0f), ScaleTo::create(0.1f, 0.8f),
        ScaleTo::create(0.1f, 0.75f, 0.9f))));

    next_ = placeSprite(this, kNextArrow);
    previous_ = placeSprite(this, kPreviousArrow);
    for (size_t i = 0; i < levels_.size(); ++i) levels_[i] = placeSprite(this, stripPicture(static_cast<int>(i)));

    fireworks_ = ParticleSystem::create("fireworkstars.plist");
    fireworks_->setScale(1.0f);
    fireworks_->setPosition(512, 384);
    addChild(fireworks_, 1000);
    // Created in advance and stopped at once, so nothing bursts until a picture is touched and
    // resetSystem() starts it. It sits at the centre, where the chosen picture lies.
    fireworks_->stopSystem();

    // The strip is still in its starting layout here. These two calls size the pictures for
    // which_level and slide the strip to it, so they must come after the sprites and both arrows
    // exist.
    scaelEffect();
    lyrSetFromPlayArea();

    scheduleViewSqueeze();
    ScaleMyView_Init();
    scheduleOnce(&GameLayer::key_true, 3.0f);

    // Matches the scale on which the arrows' press animations end; otherwise an arrow would change
    // height after its first press.
    next_->setScaleY(1.15f);
    previous_->setScaleY(1.15f);

    GoogleAnalytics::post(this, SceneId::ActivitySelection);
    return true;
}

void level_screen::ShowCustPopup(float) {
    demoClass::ShowFullScreenAd();
    demoClass::ZORQPromotion_ShowMoreButton();
}

// Gives the current level's picture full scale and the others 0.8, replacing the 0.9 they were
// placed with.
void level_screen::scaelEffect(float) {
    for (int i = 0; i < static_cast<int>(levels_.size()); ++i) {
        const float s = firstLevel() + i == which_level ? 1.0f : 0.8f;
        levels_[i]->setScale(s, s);
    }
}

// Brings a freshly built strip to which_level. It moves relative to the layout with the first
// level centred, so calling it again on a strip that has already slid would move it too far.
void level_screen::lyrSetFromPlayArea() {
    if (which_level >= firstLevel() && which_level <= lastLevel()) {
        // An arrow at its end of the chain is dimmed, which also makes it deaf to touches:
        // onTouchesBegan() wants exactly 255.
        previous_->setOpacity(which_level == firstLevel() ? kDimmedArrow : 255);
        next_->setOpacity(which_level == lastLevel() ? kDimmedArrow : 255);
    }
    if (which_level > firstLevel()) {
        // For the third level the distance is -1000 x 2 = -2000, which takes its picture from x =
        // 2512 to 512.
        for (Sprite* s : levels_)
            s->runAction(MoveBy::create(1.0f, Vec2(-kStripStep * static_cast<float>(which_level - firstLevel()), 0)));
    }
    log(" which level : %d", which_level);
}

// Blocks touches for `seconds` and sets busy_, which the home and language buttons check as well.
// ManageMultiTouch() undoes both.
void level_screen::lockTouches(float seconds) {
    setTouchEnabled(false);
    busy_ = true;
    scheduleOnce(&level_screen::ManageMultiTouch, seconds);
}

void level_screen::ManageMultiTouch(float) {
    busy_ = false;
    setTouchEnabled(true);
}

void level_screen::nextLevel() {
    next_->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f, 1.15f)));
    // After a step forward there is a level to go back to, so the other arrow becomes active
    // again.
    previous_->setOpacity(255);
    audio().playEffect(kButtonSound);
    // The slide lasts 1.0 s and the lock 1.1 s, so a second MoveBy cannot start on a strip still
    // moving and leave it between two pictures.
    lockTouches(1.1f);
    if (which_level != lastLevel()) {
        for (Sprite* s : levels_) s->runAction(MoveBy::create(1.0f, Vec2(-kStripStep, 0)));
        ++which_level;
    }
    // Tested after the increment, so the arrow dims as soon as the last level is reached.
    if (which_level == lastLevel()) next_->setOpacity(kDimmedArrow);
    log("Next::%d", which_level);
    // The new picture grows once the slide is over, not during it.
    scheduleOnce(&level_screen::scaelEffect, 1.1f);
}

// Mirror of nextLevel(): the strip moves right by one step, and the same 1.1 s covers the lock and
// the rescaling.
void level_screen::prevlevel() {
    previous_->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f, 1.15f)));
    next_->setOpacity(255);
    audio().playEffect(kButtonSound);
    lockTouches(1.1f);
    if (which_level != firstLevel()) {
        for (Sprite* s : levels_) s->runAction(MoveBy::create(1.0f, Vec2(kStripStep, 0)));
        --which_level;
    }
    if (which_level == firstLevel()) previous_->setOpacity(kDimmedArrow);
    log("Prev::%d", which_level);
    scheduleOnce(&level_screen::scaelEffect, 1.1f);
}

void level_screen::phaseSelected(float) {
    demoClass::ZORQPromotion_HideMoreButton();
    // The scene comes from which_level, not from the picture touched. This holds because touches
    // are off from the choice until this timer fires, so the level cannot change in between.
    if (const std::optional<SceneId> entry = levelEntry(which_level)) goToScene(*entry);
}

void level_screen::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    location_ = convertToNodeSpace(touches.front()->getLocation());
    if (isMultiLanguagePopupOpen) return;
    const Vec2 p = location_;

    // The arrows come first and return, so a touch on one never reaches a picture behind it.
    if (next_->boundingBox().containsPoint(p) && next_->getOpacity() == 255) {
        traceControl("button", next_->getFileName());
        nextLevel();
        return;
    }
    if (previous_->boundingBox().containsPoint(p) && previous_->getOpacity() == 255) {
        traceControl("button", previous_->getFileName());
        prevlevel();
        return;
    }
    if (home_->boundingBox().containsPoint(p) && !busy_) {
        traceControl("button", home_->getFileName());
        startLeaving();
        home_->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f, 1.15f)));
        // Sound effects stop before the button's own sound, so it is heard.
        audio().stopAllEffects();
        audio().playEffect(kButtonSound);
        replaceWithRoundFade(SceneId::Main);
    } else if (language_->boundingBox().containsPoint(p) && !busy_ && isopen_multi_lang == 0) {
        traceControl("button", language_->getFileName());
        // Set before the popup opens; it keeps the button from opening a second one and tells
        // keyBackClicked() that there is a popup to close.
        isopen_multi_lang = 1;
        language_->runAction(Sequence::create(ScaleTo::create(0.1f, 0.7f), ScaleTo::create(0.1f, 0.75f, 0.9f)));
        islevel = 1.0f;
        audio().playEffect(kButtonSound);
        popup_.open(this, 100);
    }
    // The pictures are tested after the home and language buttons either way;
    // only the centred one lies on screen.
    for (Sprite* s : levels_) {
        if (!s->boundingBox().containsPoint(p)) continue;
        traceControl("level", s->getFileName());
        audio().playEffect("particle 2.mp3");
        demoClass::ZORQPromotion_HideMoreButton();
        fireworks_->resetSystem();
        // Leaves a second for the fireworks before the scene changes. Touches and the back key go
        // off right after, so nothing else can be chosen meanwhile.
        scheduleOnce(&level_screen::phaseSelected, 1.0f);
        setTouchEnabled(false);
        setKeypadEnabled(false);
        stopPendingInput();
        // One touch starts one activity, even if the boxes of two pictures contain the point.
        break;
    }
}

void level_screen::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (!touches.empty()) location_ = convertToNodeSpace(touches.front()->getLocation());
}

void level_screen::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    location_ = convertToNodeSpace(touches.front()->getLocation());
    if (!isMultiLanguagePopupOpen) log("ccp(POSX*%2.0f,POSY*%2.0f)", location_.x, location_.y);
}

void level_screen::keyBackClicked() {
    // The popup takes the back key first; without one the key leads to the main screen, directly
    // and without the home button's round fade.
    if (isopen_multi_lang == 1) {
        popup_.closeByBackKey(this, false);
        return;
    }
    goToScene(SceneId::Main);
}
