#include "salon/HairSalon.h"

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/scene/Sprite.h"
#include "menus/level_screen.h"

bool HairSalon::init() {
    if (!eng::Layer::init()) return false;
    issettingverticle = true;
    hay_hair_sallon = 2;
    which_level = 1;
    demoClass::ZORQPromotion_ShowHomeScreenPopup(false);
    demoClass::ZORQPromotion_HideMoreButton();
    setKeypadEnabled(false);
    setTouchEnabled(true);

    background_ = eng::Sprite::create("ph4_i-pad_bg.png");
    background_->setPosition(512, 384);
    addChild(background_, 0);

    scheduleViewSqueeze();
    ScaleMyView_Init();
    scheduleOnce(&GameLayer::key_true, 3.0f);

    GoogleAnalytics::post(this, "DZDU_hairSaloonBabby");
    return true;
}

void HairSalon::keyBackClicked() { goToScene(&level_screen::scene); }
