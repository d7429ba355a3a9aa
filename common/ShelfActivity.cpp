/*
 * Ties a shelf scene's feedback to one shared point, location_: a moving or lifted finger stores
 * its place there in layer space, the eyes look towards it and flights start from it. The used
 * flags run beside this: a scene sizes them through initShelfActivity, marks items, asks allUsed
 * and clears them for another round. The build helpers create the nodes that the accessors and
 * Mth_prev hand on, so those pointers are null until then.
 */
#include "common/ShelfActivity.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Touch.h"

// When the base opening fails, the gate stays unattached and used_ stays empty. `items` must not
// be negative, since the cast would turn it into a huge size.
bool ShelfActivity::initShelfActivity(SceneId scene, int items) {
    if (!initActivity(scene)) return false;
    complimentGate_.attach(this);
    complimentGate_.open();
    used_.assign(static_cast<size_t>(items), false);
    return true;
}

void ShelfActivity::buildShelves(float leftFrom, float rightFrom) {
    leftShelf_ = eng::Layer::create();
    rightShelf_ = eng::Layer::create();
    for (eng::Layer* shelf : {leftShelf_, rightShelf_}) {
        addChild(shelf);
        // Only x is set here; the move ends at (0, 0), so that is each shelf's place at rest.
        shelf->setPositionX(shelf == leftShelf_ ? leftFrom : rightFrom);
        shelf->runAction(eng::EaseElasticIn::create(eng::MoveTo::create(1.0f, eng::Vec2(0, 0)), 10.0f));
    }
}

void ShelfActivity::buildPreviousButton(const eng::Vec2& at) {
    prevButton_ = eng::MenuItemImage::create("btn_pre.png", "", [this](eng::Node*) { Mth_prev(); });
    prevMenu_ = eng::Menu::create(prevButton_, nullptr);
    prevMenu_->setPosition(at);
    prevMenu_->setScaleX(0.85f);
    addChild(prevMenu_, 100);
}

void ShelfActivity::restEyes(const eng::Vec2& centre, float follow, std::initializer_list<eng::Node*> eyes) {
    glance_ = EyeGlance(centre, follow);
    glance_.rest(eyes);
}

void ShelfActivity::sendFlights(const std::vector<Flights::Picture>& pictures, float growTime,
                                std::function<void()> landed) {
    Flights::send(this, location_, pictures, growTime, kFlightTag, std::move(landed));
}

void ShelfActivity::DoEyeRotation() { glance_.lookAt(location_); }

void ShelfActivity::StopEyeRotation() { glance_.lookAhead(); }

void ShelfActivity::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    // Stored before DoEyeRotation, which reads location_ rather than taking the point.
    location_ = convertToNodeSpace(touches.front()->getLocation());
    DoEyeRotation();
}

void ShelfActivity::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    StopEyeRotation();
    if (!touches.empty()) location_ = convertToNodeSpace(touches.front()->getLocation());
    eng::log("ccp(POSX*%2.0f,POSY*%2.0f)", location_.x, location_.y);
}

void ShelfActivity::Mth_prev() { goToPreviousActivity(prevButton_, prevMenu_); }

eng::Node* ShelfActivity::previousButtonMenu() { return prevMenu_; }

bool ShelfActivity::itemUsed(int item) const {
    // Items count from 1 and flags from 0: with 6 items, item 6 reads used_[5], while 0 and 7 give
    // false.
    return item >= 1 && static_cast<size_t>(item) <= used_.size() && used_[static_cast<size_t>(item - 1)];
}

void ShelfActivity::markUsed(int item) {
    if (item >= 1 && static_cast<size_t>(item) <= used_.size()) used_[static_cast<size_t>(item - 1)] = true;
}

bool ShelfActivity::allUsed() const {
    for (bool u : used_)
        if (!u) return false;
    // With no items there is nothing to complete, so an empty list is not "all used".
    return !used_.empty();
}

void ShelfActivity::clearUsed() { used_.assign(used_.size(), false); }
