/*
 * Routes each finger's events first to the menus and then, if no menu claimed it, to the layers,
 * with one record per finger kept from its began to its end or cancel. The receiver lists hold
 * bare pointers, kept sorted by the order each receiver reports when it is added. Since a handler
 * may change these lists or the finger records while an event is going out, delivery runs over a
 * retained copy, checks that a receiver is still registered before calling it, and looks the
 * finger up again by id afterwards.
 */
#include "engine/scene/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

namespace eng {

namespace {

// Equal orders keep their order of arrival, because upper_bound lands after them: adding an item
// of order 5 to orders 0, 5, 9 gives 0, 5, new 5, 9. The order is read only while inserting, so an
// item whose order changes must be removed and added again to move.
template <class T, class Order>
void insertOrdered(std::vector<T*>& list, T* item, Order order) {
    // An item already listed keeps its place, so registering twice never delivers an event twice.
    if (std::find(list.begin(), list.end(), item) != list.end()) return;
    auto pos = std::upper_bound(list.begin(), list.end(), item,
                                [&](const T* a, const T* b) { return order(a) < order(b); });
    list.insert(pos, item);
}

template <class T>
void erase(std::vector<T*>& list, T* item) {
    // Removing an item that is not listed, or null, does nothing.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Receivers held for the length of one delivery: a handler may remove or
// release any of them (or replace the scene) while we go through the list.
template <class T>
std::vector<T*> retainedCopy(const std::vector<T*>& list) {
    std::vector<T*> copy(list);
    // Each retain here is paired with a release in releaseAll, so every delivery must reach that
    // call; an early return in between would leak the receivers.
    for (T* x : copy) x->retain();
    return copy;
}

template <class T>
void releaseAll(std::vector<T*>& list) {
    for (T* x : list) x->release();
}

}  // namespace

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addLayer(Layer* layer) {
    if (layer) insertOrdered(layers_, layer, [](const Layer* l) { return l->touchOrder(); });
}
void TouchDispatcher::removeLayer(Layer* layer) { erase(layers_, layer); }

void TouchDispatcher::addMenu(Menu* menu) {
    if (menu) insertOrdered(menus_, menu, [](const Menu* m) { return m->touchOrder(); });
}

// The claim pointer is cleared so that later events of the finger do not go to a menu that has
// left. The swallowed flag stays set, otherwise layers would start getting moves for a finger
// whose began they never saw.
void TouchDispatcher::removeMenu(Menu* menu) {
    erase(menus_, menu);
    for (auto& a : touches_)
        if (a->claimedBy == menu) a->claimedBy = nullptr;  // still swallowed
}

void TouchDispatcher::addKeypadLayer(Layer* layer) {
    if (layer) insertOrdered(keypad_, layer, [](const Layer* l) { return l->keypadOrder(); });
}
void TouchDispatcher::removeKeypadLayer(Layer* layer) { erase(keypad_, layer); }

bool TouchDispatcher::hasMenu(Menu* m) const { return std::find(menus_.begin(), menus_.end(), m) != menus_.end(); }
bool TouchDispatcher::hasLayer(Layer* l) const {
    return std::find(layers_.begin(), layers_.end(), l) != layers_.end();
}

// The records are held through unique_ptr, so the returned pointer survives growth of the vector
// but not the removal of its record.
TouchDispatcher::Active* TouchDispatcher::findTouch(int id) {
    for (auto& a : touches_)
        if (a->touch.id == id) return a.get();
    return nullptr;
}

void TouchDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& point) {
    Active* a = findTouch(id);
    if (phase == TouchPhase::Began) {
        if (a) {
            // A began for a finger we think is still down: the end was lost.
            // Start it afresh.
            if (a->claimedBy && hasMenu(a->claimedBy)) a->claimedBy->touchCancelled(&a->touch);
            a->claimedBy = nullptr;
            a->swallowed = false;
        } else {
            touches_.push_back(std::make_unique<Active>());
            a = touches_.back().get();
        }
        a->touch.id = id;
        // All three points start equal, so the delta of a began is zero.
        a->touch.location = a->touch.previousLocation = a->touch.startLocation = point;
        std::vector<Menu*> menus = retainedCopy(menus_);
        for (Menu* m : menus) {
            // An earlier menu's handler may have taken this one off the stage. Menus added during
            // the loop are not in the copy and are not offered this touch.
            if (!hasMenu(m)) continue;
            // The first menu to accept ends the search, so a lower touch order wins where items of
            // two menus overlap.
            if (m->touchBegan(&a->touch)) {
                a->claimedBy = m;
                a->swallowed = true;
                break;
            }
        }
        releaseAll(menus);
        // The claim may have changed the touch list (a menu's handler can do anything).
        a = findTouch(id);
        if (!a) return;
    } else {
        if (!a) return;
        // The old location has to be saved before it is overwritten: a move from (10, 20) to (13,
        // 24) then has a delta of (3, 4).
        a->touch.previousLocation = a->touch.location;
        a->touch.location = point;
        if (a->claimedBy) {
            Menu* m = a->claimedBy;
            // The menu is retained because its own handler may remove and release it while it is
            // still running.
            m->retain();
            if (hasMenu(m)) {
                if (phase == TouchPhase::Moved) m->touchMoved(&a->touch);
                else if (phase == TouchPhase::Ended) m->touchEnded(&a->touch);
                else m->touchCancelled(&a->touch);
            }
            m->release();
            // The handler may have dropped the finger's record, for example through
            // forgetTouches(), so the pointer is looked up again before further use.
            a = findTouch(id);
            if (!a) return;
        }
    }

    // This tests the flag and not claimedBy, which is null once the claiming menu has been
    // removed.
    if (!a->swallowed) {
        // Layers get the set of touches of this event; the Touch stays put
        // for the whole delivery.
        Touch copy = a->touch;
        // The set holds one pointer to a local copy, so a layer must not keep it after its handler
        // returns.
        std::vector<Touch*> set{&copy};
        std::vector<Layer*> layers = retainedCopy(layers_);
        for (Layer* l : layers) {
            if (!hasLayer(l) || !l->isTouchEnabled()) continue;
            switch (phase) {
            case TouchPhase::Began: l->onTouchesBegan(set); break;
            case TouchPhase::Moved: l->onTouchesMoved(set); break;
            case TouchPhase::Ended: l->onTouchesEnded(set); break;
            case TouchPhase::Cancelled: l->onTouchesCancelled(set); break;
            }
        }
        releaseAll(layers);
    }

    // The record goes only after delivery, and is searched for again by id because the layers'
    // handlers may have changed the list.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (size_t i = 0; i < touches_.size(); ++i)
            if (touches_[i]->touch.id == id) {
                touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
}

// Unlike a menu's claim, taking the key does not stop it: the remaining keypad layers get it too,
// and the result is true if at least one was called.
bool TouchDispatcher::dispatchBackKey() {
    std::vector<Layer*> layers = retainedCopy(keypad_);
    bool taken = false;
    for (Layer* l : layers) {
        if (std::find(keypad_.begin(), keypad_.end(), l) == keypad_.end() || !l->isKeypadEnabled()) continue;
        l->keyBackClicked();
        taken = true;
    }
    releaseAll(layers);
    return taken;
}

void TouchDispatcher::forgetTouches() { touches_.clear(); }

void TouchDispatcher::cancelTouches() {
    // Ids and points are copied first because each cancel erases its record from touches_. Passing
    // the finger's last location gives the cancel a delta of zero.
    std::vector<std::pair<int, Vec2>> active;
    for (const auto& a : touches_) active.emplace_back(a->touch.id, a->touch.location);
    for (const auto& [id, at] : active) dispatchTouch(TouchPhase::Cancelled, id, at);
}

void TouchDispatcher::clear() {
    layers_.clear();
    menus_.clear();
    keypad_.clear();
    touches_.clear();
}

}  // namespace eng
