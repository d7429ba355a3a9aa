#include "common/SceneFrame.h"

#include <cmath>

#include "bridge/ViewSqueeze.h"
#include "common/TransitionRoundFade.h"
#include "engine/actions/Actions.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"

void GameLayer::key_true(float) { setKeypadEnabled(true); }

void GameLayer::setTouchOn(float) { setTouchEnabled(true); }

void GameLayer::touch_true(float) { setTouchEnabled(true); }

void GameLayer::ScaleMyView_Init() {
    const squeeze::Effect e = squeeze::effectOf(squeeze::takeCurrentSqueeze());
    setAnchorPoint(eng::Vec2(e.anchorX, e.anchorY));
    setScaleY(e.scaleY);
}

void GameLayer::ScaleMyView(float) {
    float value = 0;
    if (!squeeze::takeNewSqueeze(value)) return;
    const squeeze::Effect e = squeeze::effectOf(value);
    setAnchorPoint(eng::Vec2(e.anchorX, e.anchorY));
    runAction(eng::ScaleTo::create(0.5f, 1.0f, std::fabs(value) / 100.0f));
}

void GameLayer::scheduleViewSqueeze() { schedule(&GameLayer::ScaleMyView, 0); }

eng::FiniteTimeAction* GameLayer::buttonSquash() { return ::buttonSquash(); }

void GameLayer::replaceWithRoundFade(SceneId target, float duration) { ::replaceWithRoundFade(target, duration); }

void GameLayer::onExitTransitionDidStart() {
    stopInput();
    eng::Layer::onExitTransitionDidStart();
}

void GameLayer::stopPendingInput() {
    // A scene on its way out must not switch its input back on while the
    // transition still shows it (a back key then would change scene again).
    unschedule(&GameLayer::key_true);
    unschedule(&GameLayer::setTouchOn);
    unschedule(&GameLayer::touch_true);
}

void GameLayer::stopInput() {
    setKeypadEnabled(false);
    stopPendingInput();
}

void GameLayer::goToScene(SceneId target, float duration) {
    stopInput();
    eng::audio().stopAllEffects();
    replaceWithRoundFade(target, duration);
}

void GameLayer::changeActivity(eng::Node* pressed, eng::Menu* menu, SceneId target, bool stopPressedActions) {
    if (stopPressedActions && pressed) pressed->stopAllActions();
    eng::audio().stopAllEffects();
    stopAllActions();
    eng::audio().playEffect(kButtonSound);
    if (menu) menu->setTouchEnabled(false);
    // The outgoing layer stays on stage during the transition, where the back
    // key still reaches it: it must not start a second scene change.
    stopInput();
    if (pressed) pressed->runAction(buttonSquash());
    replaceWithRoundFade(target);
}
