// Index of this file:
// [SECTION] hierarchy   children: add, remove, reorder, find, sort
// [SECTION] properties  position, scale, rotation and the other plain fields
// [SECTION] transforms  node to parent and world, bounding box, point conversion
// [SECTION] lifecycle   enter, exit, transition callbacks, cleanup
// [SECTION] actions     running and stopping actions (the director's action manager)
// [SECTION] timers      schedule, scheduleOnce, unschedule (the director's scheduler)
// [SECTION] drawing     visit: children in z order around the node's own picture
// [SECTION] dump        the node as a JSON object for the trace's dump event

#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Assert.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace eng {

namespace {
// scheduleUpdate and unscheduleUpdate share this key, so a second scheduleUpdate addresses the
// same timer. The leading control character keeps it distinct from a timer keyed with the plain
// text "update".
const std::string kUpdateKey = "\x01update";
}

Node* Node::create() { return createAuto<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Actions and timers refer to this node: drop them before it goes.
    Director::instance().getActionManager().removeAllActionsFromTarget(this);
    Director::instance().getScheduler().unscheduleAll(this);
    // A child that someone else retains outlives this node, so its parent_ is cleared first. The
    // order matters because release may delete the child. Children get no onExit or cleanup call
    // from here.
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
}

// One counter serves the whole scene graph, starting at 1. Siblings therefore get increasing but
// not consecutive stamps, and comparisons rely on order alone.
unsigned Node::nextArrival() {
    static unsigned counter = 0;
    return ++counter;
}

// ---------------------------------------------------------------- [SECTION] hierarchy

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0, child ? child->tag_ : kInvalidTag); }
// The child's present tag is passed along because the three-argument form overwrites tag_. The
// null test protects that read; the null itself is turned away there.
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;  // a failed creation: nothing to add
    if (!ENG_RULE(child != this, "addChild: a node cannot be its own child")) return;
    // A node has a single parent_ pointer, and being in a child list costs one reference, so it
    // must leave its old parent before joining another.
    if (!ENG_RULE(child->parent_ == nullptr, "addChild: the child already has a parent (remove it from there first)"))
        return;
    child->tag_ = tag;
    insertChild(child, z);
    // A child joining a running parent has missed the parent's walk, so it is entered here. If the
    // transition is still in progress, the second call is left to onEnterTransitionDidFinish,
    // which will find the child in children_.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    // This reference belongs to the child list. It is given back by removeChild, removeAllChildren
    // or the destructor.
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = nextArrival();
    children_.push_back(child);
    // The child is appended whatever its z; sortAllChildren puts it in place at the next visit.
    childrenDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The child leaves the list before its callbacks run, so a removeFromParent call from its own
    // onExit finds nothing and returns. The list's reference is still held until the release
    // below, and parent_ stays readable during the callbacks.
    children_.erase(it);
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the actions and timers that onExit paused stay registered and resume if the
    // node enters the stage again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's reference may be the last one, in which case this node is deleted before the
    // call returns. Callers must not touch it afterwards unless they hold a reference.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> old;
    // Swapping empties children_ before any callback runs. A child added from one of those
    // callbacks goes into the fresh list and survives this call.
    old.swap(children_);
    for (Node* c : old) {
        if (running_) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
        c->release();
    }
}

void Node::reorderChild(Node* child, int z) {
    if (!child) return;
    if (!ENG_RULE(child->parent_ == this, "reorderChild: the node is not a child of this one")) return;
    child->z_ = z;
    child->arrival_ = nextArrival();  // a re-ordered child counts as arriving last
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    // Going through the parent also renews the arrival stamp and marks the list for sorting. With
    // A and B both at z 0, setting A to 0 again therefore draws it over B. A node without a parent
    // just stores z, which the one-argument addChild later picks up.
    if (parent_) parent_->reorderChild(this, z);
    else z_ = z;
}

Node* Node::getChildByTag(int tag) const {
    // kInvalidTag is the default tag, so searching for it would match an arbitrary untagged child.
    // When a tag is used twice, the first match in the present list order wins.
    if (tag == kInvalidTag) return nullptr;
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::sortAllChildren() {
    if (!childrenDirty_) return;
    // Children given as (z, arrival) (1, 5), (0, 9), (0, 7) end up as (0, 7), (0, 9), (1, 5).
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// ---------------------------------------------------------------- [SECTION] properties

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

// ---------------------------------------------------------------- [SECTION] transforms

void Node::updateTransform() const {
    // T(P) · R · S · T(−A) written out, with the same products and sums as
    // the four-matrix form (so positions come out bit for bit the same) but
    // without building and multiplying the matrices: this runs for every
    // node in every frame.
    const float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    float px = position_.x, py = position_.y;
    // For size 100 × 50, anchor (0.5, 0.5) and position (0, 0), this makes px, py = 50, 25. The
    // anchor step below takes the same amount off again at scale 1, so the lower-left corner lands
    // on the position. At scaleX 2, tx becomes 2 · −50 + 50 = −50: the node still grows around its
    // anchor.
    if (ignoreAnchor_) {
        px += ax;
        py += ay;
    }
    AffineTransform t{scaleX_, 0, 0, scaleY_, px, py};
    // A point maps to x' = a·x + c·y and y' = b·x + d·y. At 90 degrees and scale 1, a and d are
    // about 0, b = −1 and c = 1, so (1, 0) goes to (0, −1), a clockwise turn with y pointing up.
    if (rotation_ != 0) {
        const float r = degToRad(rotation_), cs = std::cos(r), sn = std::sin(r);
        t.a = cs * scaleX_;
        t.b = -sn * scaleX_;
        t.c = sn * scaleY_;
        t.d = cs * scaleY_;
    }
    if (ax != 0 || ay != 0) {
        t.tx = t.a * -ax + t.c * -ay + px;
        t.ty = t.b * -ax + t.d * -ay + py;
    }
    transform_ = t;
    transformDirty_ = false;
    // The product kept by worldTransformUnder was made from the old transform_, so it has to be
    // rebuilt even if the parent's transform is unchanged.
    worldValid_ = false;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform is applied first and the
    // root's last. The walk doesn't use the product kept for drawing, so it also works for a node
    // that has not been visited yet.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// ---------------------------------------------------------------- [SECTION] lifecycle

void Node::onEnter() {
    // Set before the walk: a child added during it is not in the copy, and addChild enters it
    // because running_ is already true.
    running_ = true;
    transitionFinished_ = false;
    // Children may be added or removed from inside onEnter: iterate a copy.
    std::vector<Node*> kids = children_;
    for (Node* c : kids) {
        // Keeps the child alive through its own onEnter, even if it removes itself from this node
        // there.
        c->retain();
        if (c->parent_ == this) c->onEnter();
        c->release();
    }
    // Resumes what onExit paused, as well as what was registered while the node was off stage. The
    // children have already entered by now.
    Director::instance().getScheduler().resumeTarget(this);
    Director::instance().getActionManager().resumeTarget(this);
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk, so a child added during it gets this callback from addChild instead.
    transitionFinished_ = true;
    std::vector<Node*> kids = children_;
    for (Node* c : kids) {
        c->retain();
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
        c->release();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) {
        c->retain();
        if (c->parent_ == this) c->onExitTransitionDidStart();
        c->release();
    }
}

void Node::onExit() {
    Director::instance().getScheduler().pauseTarget(this);
    Director::instance().getActionManager().pauseTarget(this);
    // Cleared before the walk, so a child added from a child's onExit is not entered on a parent
    // that is leaving.
    running_ = false;
    transitionFinished_ = false;
    std::vector<Node*> kids = children_;
    for (Node* c : kids) {
        c->retain();
        if (c->parent_ == this) c->onExit();
        c->release();
    }
}

void Node::cleanup() {
    // Removes where onExit pauses: a node put back on stage after cleanup has none of its earlier
    // actions or timers.
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->cleanup();
}

// ---------------------------------------------------------------- [SECTION] actions

Action* Node::runAction(Action* action) {
    if (!ENG_RULE(action != nullptr, "runAction: no action (check what created it)")) return nullptr;
    // The last argument is true while the node is off stage; onEnter later resumes this node in
    // the action manager. The timer methods below pass the same flag to the scheduler.
    Director::instance().getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::instance().getActionManager().removeAllActionsFromTarget(this); }
// The manager gets the action alone, without this node, whereas the tag lookups are limited to
// this node.
void Node::stopAction(Action* action) { Director::instance().getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::instance().getActionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const {
    return Director::instance().getActionManager().getActionByTag(tag, const_cast<Node*>(this));
}
size_t Node::getNumberOfRunningActions() const {
    return Director::instance().getActionManager().numberOfRunningActions(const_cast<Node*>(this));
}

// ---------------------------------------------------------------- [SECTION] timers

void Node::schedule(const std::string& key, TimerCallback cb, float interval) {
    Director::instance().getScheduler().schedule(this, key, std::move(cb), interval, Scheduler::kRepeatForever, 0,
                                                 !running_);
}

void Node::schedule(const std::string& key, TimerCallback cb, float interval, unsigned repeat, float delay) {
    Director::instance().getScheduler().schedule(this, key, std::move(cb), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(const std::string& key, TimerCallback cb, float delay) {
    Director::instance().getScheduler().scheduleOnce(this, key, std::move(cb), delay, !running_);
}

void Node::unschedule(const std::string& key) { Director::instance().getScheduler().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { Director::instance().getScheduler().unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::instance().getScheduler().isScheduled(const_cast<Node*>(this), key);
}

void Node::scheduleUpdate() {
    // The lambda holds a bare this pointer, which is sound because the destructor unschedules the
    // node's timers. unscheduleAllCallbacks also ends these updates.
    schedule(kUpdateKey, [this](float dt) { update(dt); }, 0);
}
void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

// ---------------------------------------------------------------- [SECTION] drawing

void Node::visit(Renderer& r, const AffineTransform& parentToWorld) {
    // Returning here skips the children too, so hiding a node hides its whole subtree whatever
    // their own flags say.
    if (!visible_) return;
    // A copy: a child's draw may visit this node again into a render
    // texture, under another transform.
    const AffineTransform world = worldTransformUnder(parentToWorld);
    if (children_.empty()) {  // most nodes are leaves: nothing to sort or walk
        draw(r, world);
        return;
    }
    sortAllChildren();
    size_t i = 0;
    // Relies on the sort above, as it stops at the first child with z of 0 or more. With z values
    // −1, 0, 2, the first child is drawn, then this node, then the other two, with i carrying over
    // between the loops.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, world);
    draw(r, world);
    for (; i < children_.size(); ++i) children_[i]->visit(r, world);
}

// ---------------------------------------------------------------- [SECTION] dump

void Node::dumpFields(JsonObject& o) const {
    auto pair = [](double a, double b) {
        std::string s = "[";
        appendJsonNumber(s, a);
        s += ',';
        appendJsonNumber(s, b);
        return s + "]";
    };
    o.str("type", typeName());
    if (const char* cls = className()) o.str("class", cls);
    if (const char* tex = dumpTextureName()) o.str("tex", tex);
    else o.null("tex");
    o.num("tag", tag_).num("z", z_);
    o.raw("pos", pair(position_.x, position_.y));
    o.raw("anchor", pair(anchor_.x, anchor_.y));
    o.raw("scale", pair(scaleX_, scaleY_));
    o.num("rot", rotation_);
    o.raw("flip", std::string("[") + (isFlippedX() ? "true" : "false") + "," + (isFlippedY() ? "true" : "false") + "]");
    o.boolean("vis", visible_).num("op", opacity_);
    std::string col = "[" + std::to_string(color_.r) + "," + std::to_string(color_.g) + "," + std::to_string(color_.b) + "]";
    o.raw("color", col);
    o.raw("size", pair(contentSize_.width, contentSize_.height));
    // The box includes the transforms of all ancestors, unlike pos, scale and rot, which are the
    // node's local values.
    Rect b = worldBoundingBox();
    std::string box = "[";
    appendJsonNumber(box, b.origin.x);
    box += ',';
    appendJsonNumber(box, b.origin.y);
    box += ',';
    appendJsonNumber(box, b.size.width);
    box += ',';
    appendJsonNumber(box, b.size.height);
    box += ']';
    o.raw("box", box);
    o.num("actions", static_cast<double>(getNumberOfRunningActions()));
    dumpExtraFields(o);
}

void Node::dumpChildren(std::string& out) const {
    // Drawing order: by z, ties by arrival (without touching the live order).
    std::vector<const Node*> kids(children_.begin(), children_.end());
    // Must follow the same rule as sortAllChildren, or the dump would list children in another
    // order than they are drawn. Sorting a copy lets this method stay const.
    std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    out += '[';
    for (size_t i = 0; i < kids.size(); ++i) {
        if (i) out += ',';
        out += kids[i]->dumpJson();
    }
    out += ']';
}

std::string Node::dumpJson() const {
    JsonObject o;
    dumpFields(o);
    std::string kids;
    // Each child's dumpJson comes back through here, so the whole subtree is nested. A leaf gives
    // "children" an empty array.
    dumpChildren(kids);
    o.raw("children", kids);
    return o.text();
}

}  // namespace eng
