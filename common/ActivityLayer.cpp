#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "common/SceneFrame.h"
#include "bridge/demoClass.h"
#include "common/SettingPanal.h"
#include "engine/scene/Sprite.h"

bool ActivityLayer::initActivity(const ActivitySetup& setup) {
    if (!eng::Layer::init()) return false;
    issettingverticle = true;
    which_level = setup.level;
    if (setup.salon) {
        hay_hair_sallon = setup.salon;
        demoClass::ZORQPromotion_ShowHomeScreenPopup(false);
        demoClass::ZORQPromotion_HideMoreButton();
    }
    setKeypadEnabled(false);
    setTouchEnabled(true);

    background_ = eng::Sprite::create(setup.background);
    background_->setPosition(512, 384);
    addChild(background_, 0);

    if (SettingPanal* panel = SettingPanal::create()) {
        panelZ_ = setup.panelZ;
        addChild(panel, panelZ_);
        if (setup.panel) panel_.set(*setup.panel, panel);
    }

    scheduleViewSqueeze();
    ScaleMyView_Init();
    scheduleOnce(&GameLayer::key_true, 3.0f);

    if (!setup.postsItsOwnHit) GoogleAnalytics::post(this, setup.scene);
    return true;
}

void ActivityLayer::raisePanel() {
    // A re-ordered child counts as the last to arrive at its z-order.
    if (SettingPanal* panel = settingPanel()) reorderChild(panel, panelZ_);
}

void ActivityLayer::keyBackClicked() { goToScene(SceneId::ActivitySelection); }
