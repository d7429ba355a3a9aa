/*
 * Runs the change from one scene to another as a scene of its own that holds both. onEnter brings
 * in the incoming scene and starts the effect, finish offers it to the director, and onExit takes
 * the outgoing scene off the stage. Both are retained pointers and not children, so entering,
 * leaving, drawing and dumping them is spelled out here. The fade adds a coloured overlay that
 * covers the swap.
 */
#include "engine/scene/Transition.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

namespace eng {

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
    auto* t = new TransitionScene();
    if (!t->initWithDuration(duration, incoming)) {
        delete t;
        return nullptr;
    }
    t->waitsForDuration_ = true;
    t->autorelease();
    return t;
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    // Fails before in_ is set, so deleting the half-made transition releases nothing.
    if (!incoming || !Scene::init()) return false;
    duration_ = duration > 0 ? duration : 0;
    in_ = incoming;
    in_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionScene::setOutScene(Scene* outgoing) {
    if (outgoing == out_) return;
    // Retains the new scene before releasing the old one. If the outgoing scene is also the
    // incoming one, out_ stays null and the extra retain is undone below, so the scene is not
    // entered and left as two.
    if (outgoing) outgoing->retain();
    if (out_) out_->release();
    out_ = outgoing == in_ ? nullptr : outgoing;
    if (outgoing == in_ && outgoing) outgoing->release();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    in_->setVisible(true);
    if (!in_->isRunning()) in_->onEnter();
    if (waitsForDuration_) scheduleOnce("\x01transition.finish", [this](float) { finish(); }, duration_);
    // Comes last, so the effect finds both scenes on stage and can still change what was set
    // above, as the fade does when it hides the incoming scene.
    startTransition();
}

void TransitionScene::hideOutShowIn() {
    in_->setVisible(true);
    if (out_) out_->setVisible(false);
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    hideOutShowIn();
    Director& d = Director::instance();
    // Someone may already have replaced the transition itself.
    if (d.getRunningScene() == this && !d.getNextScene()) d.handOver(in_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (out_) {
        // Undoes hideOutShowIn, so the outgoing scene is not left hidden if it is shown again
        // later.
        out_->setVisible(true);
        if (out_->isRunning()) out_->onExit();
        out_->cleanup();
    }
    // Normally the incoming scene goes on; if something else replaced the
    // transition, it leaves as well.
    if (Director::instance().getNextScene() != in_) {
        if (in_->isRunning()) {
            in_->onExitTransitionDidStart();
            in_->onExit();
        }
        in_->cleanup();
    }
}

void TransitionScene::cleanup() {
    // Only the transition's own actions and timers: the incoming scene lives on.
    stopAllActions();
    unscheduleAllCallbacks();
    // Goes through a copy, so a child's cleanup may change children_ without upsetting the loop.
    for (Node* c : std::vector<Node*>(children_)) c->cleanup();
}

void TransitionScene::visit(Renderer& r, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    Scene* first = isInSceneOnTop() ? out_ : in_;
    Scene* second = isInSceneOnTop() ? in_ : out_;
    if (first) first->visit(r, parentToWorld);
    if (second) second->visit(r, parentToWorld);
    Scene::visit(r, parentToWorld);  // the transition's own children (overlays) on top
}

void TransitionScene::dumpChildren(std::string& out) const {
    out += '[';
    bool any = false;
    Scene* first = const_cast<TransitionScene*>(this)->isInSceneOnTop() ? out_ : in_;
    Scene* second = first == out_ ? in_ : out_;
    for (Scene* s : {first, second}) {
        if (!s) continue;
        if (any) out += ',';
        out += s->dumpJson();
        any = true;
    }
    std::string own;
    Scene::dumpChildren(own);  // "[...]"
    // Joins the transition's own children to the same array by cutting off their brackets: "[{}]"
    // adds "{}", while "[]" has size 2 and adds nothing, not even a comma.
    if (own.size() > 2) {
        if (any) out += ',';
        out.append(own, 1, own.size() - 2);
    }
    out += ']';
}

// --- TransitionFade

TransitionFade* TransitionFade::create(float duration, Scene* incoming, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, incoming, color)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionFade::initWithDuration(float duration, Scene* incoming, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, incoming)) return false;
    color_ = color;
    overlay_ = LayerColor::create(Color4B{color.r, color.g, color.b, 0});
    addChild(overlay_, 2, kSceneFadeTag);
    return true;
}

void TransitionFade::startTransition() {
    // onEnter has just shown the incoming scene; it is hidden again so that only the outgoing one
    // is seen under the overlay in the first half. With a duration of 1, the overlay is opaque at
    // 0.5, where the scenes are swapped, and finish runs at 1.
    in_->setVisible(false);
    float half = duration_ / 2;
    overlay_->setOpacity(0);
    overlay_->runAction(Sequence::create({FadeIn::create(half),
                                          CallFunc::create([this] { hideOutShowIn(); }),
                                          FadeOut::create(half),
                                          CallFunc::create([this] { finish(); })}));
}

}  // namespace eng
