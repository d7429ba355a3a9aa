/*
 * Changes a node or calls a function in a single update(), which ActionInstant::step() or a
 * composite triggers; the t passed in is ignored. Values are stored at creation, so running the
 * action again repeats the same change.
 */
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
template <class T>
T* make() {
    // There is no init step that could fail, so the create() functions fill in fields without a
    // null check.
    auto* a = new T();
    a->autorelease();
    return a;
}
}  // namespace

Show* Show::create() { return make<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return make<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return make<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
    // Reads the state when it runs, so two runs cancel out.
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* a = make<Place>();
    a->position_ = position;
    return a;
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

FlipX* FlipX::create(bool flipped) {
    auto* a = make<FlipX>();
    a->flipped_ = flipped;
    return a;
}
void FlipX::update(float) {
    if (target_) target_->setFlippedX(flipped_);
}

FlipY* FlipY::create(bool flipped) {
    auto* a = make<FlipY>();
    a->flipped_ = flipped;
    return a;
}
void FlipY::update(float) {
    if (target_) target_->setFlippedY(flipped_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = make<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}
void CallFunc::update(float) {
    if (!fn_) return;
    // The function may stop this action or release what holds it: keep
    // the action (and so the function object) alive until it returns.
    retain();
    fn_();
    release();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = make<CallFuncN>();
    a->fn_ = std::move(fn);
    return a;
}
void CallFuncN::update(float) {
    // Unlike CallFunc, this also needs a target, because the node is the argument.
    if (!fn_ || !target_) return;
    retain();
    fn_(target_);
    release();
}

}  // namespace eng
