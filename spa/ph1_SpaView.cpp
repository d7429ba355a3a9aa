#include "spa/ph1_SpaView.h"

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "engine/scene/Sprite.h"
#include "menus/level_screen.h"

bool ph1_SpaView::init() {
    if (!eng::Layer::init()) return false;
    issettingverticle = true;
    which_level = 2;
    setKeypadEnabled(false);
    setTouchEnabled(true);

    background_ = eng::Sprite::create("ph2_i_pad_bg.png");
    background_->setPosition(512, 384);
    addChild(background_, 0);

    scheduleViewSqueeze();
    ScaleMyView_Init();
    scheduleOnce(&GameLayer::key_true, 3.0f);

    GoogleAnalytics::post(this, "DZDU_spaView");
    return true;
}

void ph1_SpaView::keyBackClicked() { goToScene(&level_screen::scene); }
