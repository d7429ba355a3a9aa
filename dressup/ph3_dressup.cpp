#include "dressup/ph3_dressup.h"

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "engine/scene/Sprite.h"
#include "menus/level_screen.h"

bool ph3_dressup::init() {
    if (!eng::Layer::init()) return false;
    issettingverticle = true;
    which_level = 4;
    setKeypadEnabled(false);
    setTouchEnabled(true);

    background_ = eng::Sprite::create("phase3_i-pad_bg.png");
    background_->setPosition(512, 384);
    addChild(background_, 0);

    scheduleViewSqueeze();
    ScaleMyView_Init();
    scheduleOnce(&GameLayer::key_true, 3.0f);

    GoogleAnalytics::post(this, "DZDU_dressUpView");
    return true;
}

void ph3_dressup::keyBackClicked() { goToScene(&level_screen::scene); }
