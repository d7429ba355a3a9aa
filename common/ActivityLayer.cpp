/*
 * Runs the setup and navigation that activity scenes share. initActivity looks up the row for a
 * SceneId and keeps it in activity_; that row then supplies the level, background, panel depth and
 * neighbouring scenes. The other methods read the stored row, so initActivity must come first,
 * though the back key goes to the activity selection whatever the row holds.
 */
#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "common/SceneFrame.h"
#include "bridge/demoClass.h"
#include "common/SettingPanal.h"
#include "engine/scene/Sprite.h"

bool ActivityLayer::initActivity(SceneId scene, bool postsItsOwnHit) {
    if (!eng::Layer::init()) return false;
    activity_ = activityScene(scene);
    // A scene without a row fails here, before any global is changed or child added; activity_
    // stays null, which the later methods check.
    if (!activity_) return false;
    issettingverticle = true;
    which_level = activity_->level;
    if (activity_->salon) {
        hay_hair_sallon = activity_->salon;
        demoClass::ZORQPromotion_ShowHomeScreenPopup(false);
        demoClass::ZORQPromotion_HideMoreButton();
    }
    setKeypadEnabled(false);
    setTouchEnabled(true);

    background_ = eng::Sprite::create(activity_->background);
    background_->setPosition(512, 384);
    addChild(background_, 0);

    if (SettingPanal* panel = SettingPanal::create()) {
        addChild(panel, activity_->panelZ);
        panel_ = panel;
    }

    scheduleViewSqueeze();
    ScaleMyView_Init();
    scheduleOnce(&GameLayer::key_true, 3.0f);

    if (!postsItsOwnHit) GoogleAnalytics::post(this, scene);
    return true;
}

void ActivityLayer::raisePanel() {
    // A re-ordered child counts as the last to arrive at its z-order.
    if (panel_ && activity_) reorderChild(panel_, activity_->panelZ);
}

void ActivityLayer::goToNextActivity(eng::Node* pressed, eng::Menu* menu) {
    if (activity_ && activity_->next) changeActivity(pressed, menu, *activity_->next);
}

void ActivityLayer::goToPreviousActivity(eng::Node* pressed, eng::Menu* menu) {
    if (activity_ && activity_->previous) changeActivity(pressed, menu, *activity_->previous);
}

void ActivityLayer::keyBackClicked() { goToScene(SceneId::ActivitySelection); }
