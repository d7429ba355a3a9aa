/*
 * Lets the player pick one of two characters and then opens the salon that belongs to it. init()
 * builds the scene with input off and starts the timers that grow the pictures in and bring input
 * back. A touch is tested against the language button, then the baby, then the mother; both
 * characters go through choose(), which shuts input down, plays the effects and schedules the
 * scene change it was handed. The language button leads to the popup instead, by way of a short
 * animation.
 */
#include "menus/charcater_selection.h"

#include <utility>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "common/LanguageSelection.h"
#include "common/SpritePlacement.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/platform/Sound.h"
#include "engine/scene/ControlTrace.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

constexpr SpritePlacement kBackground{"lvl_bg.png", {512, 384}};

// A character to choose: its picture (scale 0 until it grows in), when it
// grows in (seconds after init), and where the fireworks go when it is chosen.
struct Choice {
    SpritePlacement picture;
    float growAfter;
    Vec2 fireworksAt;
};
constexpr Choice kMother{{"ch_MOM.png", {282, 450}, {0, 0}}, 0.5f, {251, 467}};
constexpr Choice kBaby{{"ch_BABY.png", {761, 250}, {0, 0}}, 0.7f, {799, 247}};

}  // namespace

bool charcater_selection::init() {
    if (!Layer::init()) return false;
    demoClass::ZORQPromotion_ShowMoreButton();
    // Both kinds of input stay off while the pictures grow in; the timers further down bring them
    // back.
    setKeypadEnabled(false);
    setTouchEnabled(false);

    background_ = placeSprite(this, kBackground);
    // The two characters grow in one after the other.
    mother_ = placeSprite(this, kMother.picture);
    baby_ = placeSprite(this, kBaby.picture);
    // Each pair joins a sprite with its timing, so one loop serves both. The mother is full size
    // at 0.5 + 0.5 = 1.0 s, the baby at 0.7 + 0.5 = 1.2 s.
    for (const auto& [who, c] : {std::pair{mother_, kMother}, std::pair{baby_, kBaby}})
        who->runAction(Sequence::create(DelayTime::create(c.growAfter), EaseBackInOut::create(ScaleTo::create(0.5f, 1.0f))));

    backArrow_ = MenuItemImage::create("btn_pre.png", "", [this](Node* sender) { Mth_prev(sender); });
    backArrow_->setScale(1.0f);
    backMenu_ = Menu::create(backArrow_, nullptr);
    backMenu_->setPosition(100 - 64, 710);
    addChild(backMenu_, 100);
    backMenu_->setScaleX(0.85f);

    language_ = Sprite::create("mulity.png");
    language_->setPosition(850, 700);
    language_->setScale(1.0f);
    addChild(language_, 2);
    language_->setScaleX(0.85f);

    // Touches wait until 2 s, after the last picture has finished growing at 1.2 s, because the
    // hit test uses boundingBox(), which follows the scale. The back key waits a second longer.
    scheduleOnce(&GameLayer::touch_true, 2.0f);
    scheduleViewSqueeze();
    ScaleMyView_Init();
    scheduleOnce(&GameLayer::key_true, 3.0f);

    GoogleAnalytics::post(this, SceneId::CharacterSelection);
    return true;
}

void charcater_selection::MultiLanguage_Action() {
    demoClass::ZORQPromotion_ShowHomeScreenPopup(false);
    popup_.open(this, 100000);
}

void charcater_selection::Mth_prev(Node*) {
    // The arrow is a menu item with its own callback, so it does not pass through the popup check
    // in onTouchesBegan() and needs this one.
    if (isMultiLanguagePopupOpen) return;
    changeActivity(backArrow_, backMenu_, SceneId::ActivitySelection);
}

void charcater_selection::scene_replace(float) {
    // The flag blocks touches here and in the activity selection as well, so it is cleared before
    // the scene changes.
    isMultiLanguagePopupOpen = false;
    goToScene(SceneId::MummySalon);
}

void charcater_selection::scene_replace1(float) {
    isMultiLanguagePopupOpen = false;
    goToScene(SceneId::BabySalon);
}

// Common ending for both characters: `next` is the member function that opens the right salon, run
// by a timer one second after the touch.
void charcater_selection::choose(Sprite* who, const Vec2& fireworksAt, void (charcater_selection::*next)(float)) {
    setTouchEnabled(false);
    // The salon opens in a second; nothing else may start a scene change
    // meanwhile (neither the back arrow nor the back key).
    backMenu_->setTouchEnabled(false);
    setKeypadEnabled(false);
    // Touches come on at 2 s but the back key only at 3 s, so a quick choice can arrive while
    // init()'s key timer is still waiting.
    stopPendingInput();
    audio().playEffect("particle 2.mp3");
    fireworks_ = ParticleSystem::create("fireworkstars.plist");
    fireworks_->setScale(1.0f);
    fireworks_->setPosition(fireworksAt);
    addChild(fireworks_, 1000);
    demoClass::ZORQPromotion_HideMoreButton();
    // The pulse takes 0.15 + 0.15 = 0.3 s and ends at full scale, well before the salon opens.
    who->runAction(Sequence::create(ScaleTo::create(0.15f, 0.95f), ScaleTo::create(0.15f, 1.0f)));
    scheduleOnce(next, 1.0f);
}

void charcater_selection::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    location_ = convertToNodeSpace(touches.front()->getLocation());
    if (isMultiLanguagePopupOpen) return;
    const Vec2 p = location_;

    // Tested first, so it wins over a character at the same point. isopen_multi_lang is set at the
    // touch, before the popup itself opens, so a second touch cannot start the animation again.
    if (language_->boundingBox().containsPoint(p) && isopen_multi_lang == 0) {
        traceControl("button", language_->getFileName());
        islevel = 1.0f;
        isopen_multi_lang = 1;
        setTouchEnabled(false);
        setKeypadEnabled(false);
        scheduleOnce(&GameLayer::setTouchOn, 2.0f);
        scheduleOnce(&GameLayer::key_true, 3.0f);
        audio().playEffect(kButtonSound);
        demoClass::ZORQPromotion_HideMoreButton();
        // The popup opens only after three steps of 0.1 s. The last one returns to 0.85 by 1.0,
        // the scale set in init().
        language_->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.1f),
                                              ScaleTo::create(0.1f, 0.85f, 1.0f),
                                              CallFunc::create([this] { MultiLanguage_Action(); })));
        return;
    }
    // Where the two bounding boxes overlap, the baby is chosen, since it is tested before the
    // mother.
    if (baby_->boundingBox().containsPoint(p)) {
        traceControl("character", "baby");
        choose(baby_, kBaby.fireworksAt, &charcater_selection::scene_replace1);
        return;
    }
    if (mother_->boundingBox().containsPoint(p)) {
        traceControl("character", "mother");
        choose(mother_, kMother.fireworksAt, &charcater_selection::scene_replace);
    }
}

void charcater_selection::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (!touches.empty()) location_ = convertToNodeSpace(touches.front()->getLocation());
}

void charcater_selection::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    location_ = convertToNodeSpace(touches.front()->getLocation());
    if (!isMultiLanguagePopupOpen) log("ccp(POSX*%2.0f,POSY*%2.0f)", location_.x, location_.y);
}

void charcater_selection::keyBackClicked() {
    // While the language popup is in use the back key closes it and the screen stays; otherwise it
    // leaves for the activity selection.
    if (isopen_multi_lang == 1) {
        popup_.closeByBackKey(this, false);
        return;
    }
    goToScene(SceneId::ActivitySelection);
}
