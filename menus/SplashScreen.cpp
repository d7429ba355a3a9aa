/*
 * Shows one picture and hides the promotion button and popup while it is up; a timer set in init
 * then hands over to the main screen.
 */
#include "menus/SplashScreen.h"

#include "bridge/demoClass.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

bool SplashScreen::init() {
    if (!eng::Layer::init()) return false;
    demoClass::ZORQPromotion_HideMoreButton();
    demoClass::ZORQPromotion_ShowHomeScreenPopup(false);
    setTouchEnabled(true);

    splash_ = eng::Sprite::create("splash_bramblo.png");
    splash_->setPosition(512, 384);
    splash_->setScale(1.0f, 1.0f);
    addChild(splash_);

    scheduleOnce(&SplashScreen::RunMyScene, 0.5f);
    return true;
}

// If makeScene gives null, the splash simply stays.
void SplashScreen::RunMyScene(float) { if (eng::Scene* main = makeScene(SceneId::Main)) eng::Director::instance().replaceScene(main); }
