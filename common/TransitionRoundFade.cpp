/*
 * Covers a scene change with a scaling picture: create() prepares the transition,
 * startTransition() queues shrink, swap, grow and finish on the picture, and onExit() takes it
 * off. replaceWithRoundFade() is the way in, and falls back on a plain replacement when no
 * transition is made.
 */
#include "common/TransitionRoundFade.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

TransitionRoundFade* TransitionRoundFade::create(float duration, eng::Scene* incoming) {
    auto* t = new TransitionRoundFade();
    if (!t->initWithDuration(duration, incoming)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

void TransitionRoundFade::startTransition() {
    const eng::Size win = eng::Director::instance().getWinSize();
    eng::Sprite* iris = eng::Sprite::create(kRoundFadePicture);
    iris->setPosition(win.width / 2, win.height / 2);
    iris->setScale(17.0f);
    // The incoming scene stays hidden until hideOutShowIn() runs at the halfway point: 0.5 s into
    // a 1 s change.
    in_->setVisible(false);
    addChild(iris, 2, kSceneFadeTag);
    const float half = duration_ / 2;
    iris->runAction(eng::Sequence::create(eng::ScaleTo::create(half, 1.0f),
                                          eng::CallFunc::create([this] { hideOutShowIn(); }),
                                          eng::ScaleTo::create(half, 17.0f),
                                          eng::CallFunc::create([this] { finish(); })));
}

void TransitionRoundFade::onExit() {
    eng::TransitionScene::onExit();
    removeChildByTag(kSceneFadeTag, false);
}

void replaceWithRoundFade(SceneId target, float duration) {
    eng::Scene* next = makeScene(target);
    if (!next) return;
    if (auto* t = TransitionRoundFade::create(duration, next))
        eng::Director::instance().replaceScene(t);
    else
        eng::Director::instance().replaceScene(next);
}
