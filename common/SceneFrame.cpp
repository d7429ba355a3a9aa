#include "common/SceneFrame.h"

#include <cmath>
#include <vector>

#include "bridge/ViewSqueeze.h"
#include "common/TransitionRoundFade.h"
#include "engine/actions/Actions.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"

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
    runAction(eng::ScaleTo::create(0.5f, 1.0f, e.scaleY));
}

void GameLayer::scheduleViewSqueeze() { schedule(&GameLayer::ScaleMyView, 0); }

eng::FiniteTimeAction* GameLayer::buttonSquash() { return ::buttonSquash(); }

void GameLayer::replaceWithRoundFade(SceneId target, float duration) { ::replaceWithRoundFade(target, duration); }

namespace {
// Stops what the tree still had to do, leaving the particle systems to emit.
void stopPending(eng::Node* node) {
    if (!dynamic_cast<eng::ParticleSystem*>(node)) {
        node->stopAllActions();
        node->unscheduleAllCallbacks();
    }
    // Stopping an action may let go of a child: walk a copy, each kept alive.
    const std::vector<eng::Node*> children = node->getChildren();
    for (eng::Node* c : children) c->retain();
    for (eng::Node* c : children) stopPending(c);
    for (eng::Node* c : children) c->release();
}
}  // namespace

void GameLayer::startLeaving() {
    if (leaving_) return;
    leaving_ = true;
    stopInput();
    setTouchEnabled(false);
    stopPending(this);
}

void GameLayer::onExitTransitionDidStart() {
    startLeaving();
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
    startLeaving();
    eng::audio().stopAllEffects();
    replaceWithRoundFade(target, duration);
}

void GameLayer::changeActivity(eng::Node* pressed, eng::Menu* menu, SceneId target) {
    startLeaving();
    eng::audio().stopAllEffects();
    eng::audio().playEffect(kButtonSound);
    if (menu) menu->setTouchEnabled(false);
    if (pressed) pressed->runAction(buttonSquash());
    replaceWithRoundFade(target);
}
