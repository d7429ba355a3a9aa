#pragma once
// The scene-graph node: transform, children, z-order, tags, visibility,
// opacity and tint, actions and timers, drawing and the dump.
//
// Transform to the parent, with A = anchor × content size, P = position,
// S = scale, R = rotation (clockwise degrees): T(P) · R · S · T(−A). A node
// that ignores its anchor for position uses T(P + A) instead of T(P).
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Action;
class Renderer;
class Scheduler;
class ActionManager;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // Engine kind for the dump ("Node", "Sprite", "Layer", ...).
    virtual const char* typeName() const { return "Node"; }
    // The game's class name for nodes that are one of its classes, else null.
    virtual const char* className() const { return nullptr; }

    // --- hierarchy
    void addChild(Node* child);
    void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeAllChildren(bool cleanup = true);
    void reorderChild(Node* child, int z);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // --- properties
    void setPosition(const Vec2& p) {
        position_ = p;
        transformDirty_ = true;
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    void setAnchorPoint(const Vec2& a) {
        anchor_ = a;
        transformDirty_ = true;
    }
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    void setContentSize(const Size& s) {
        contentSize_ = s;
        transformDirty_ = true;
    }
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    void setScaleX(float s) {
        scaleX_ = s;
        transformDirty_ = true;
    }
    void setScaleY(float s) {
        scaleY_ = s;
        transformDirty_ = true;
    }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) {
        rotation_ = degrees;
        transformDirty_ = true;
    }
    float getRotation() const { return rotation_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    int getLocalZOrder() const { return z_; }
    void setLocalZOrder(int z);
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    // Mirroring of the node's own picture inside its content rectangle (the
    // bounding box does not change). Nodes without a picture ignore it.
    virtual void setFlippedX(bool) {}
    virtual void setFlippedY(bool) {}
    virtual bool isFlippedX() const { return false; }
    virtual bool isFlippedY() const { return false; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Free slot for game data.
    void setUserData(void* p) { userData_ = p; }
    void* getUserData() const { return userData_; }

    // --- transforms and hit boxes
    // Kept from the last call until the position, anchor, size, scale,
    // rotation or the anchor rule changes.
    const AffineTransform& nodeToParentTransform() const {
        if (transformDirty_) updateTransform();
        return transform_;
    }
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }
    // Content rectangle in the parent's space (independent of visibility).
    Rect boundingBox() const;
    // Content rectangle in world space.
    Rect worldBoundingBox() const;
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;

    // --- lifecycle (called by the director as nodes join and leave the stage)
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers. A key names the callback on this node; scheduling the same
    // key again only updates its interval. Member functions get their key
    // from the member pointer, so schedule(&MyLayer::tick, 1.0f) works twice.
    using TimerCallback = std::function<void(float)>;
    void schedule(const std::string& key, TimerCallback cb, float interval = 0);
    void schedule(const std::string& key, TimerCallback cb, float interval, unsigned repeat, float delay);
    void scheduleOnce(const std::string& key, TimerCallback cb, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    template <class T>
    void schedule(void (T::*m)(float), float interval = 0) {
        schedule(memberKey(m), [obj = static_cast<T*>(this), m](float dt) { (obj->*m)(dt); }, interval);
    }
    template <class T>
    void scheduleOnce(void (T::*m)(float), float delay) {
        scheduleOnce(memberKey(m), [obj = static_cast<T*>(this), m](float dt) { (obj->*m)(dt); }, delay);
    }
    template <class T>
    void unschedule(void (T::*m)(float)) { unschedule(memberKey(m)); }
    template <class T>
    bool isScheduled(void (T::*m)(float)) const { return isScheduled(memberKey(m)); }
    // Every frame: calls update(dt).
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // --- drawing
    // Draws this node and its children: children with z < 0 first, then the
    // node itself, then the others; nothing when invisible.
    virtual void visit(Renderer& r, const AffineTransform& parentToWorld);
    // Draws only this node's own content with its world transform.
    virtual void draw(Renderer& r, const AffineTransform& nodeToWorld) {}
    void sortAllChildren();
    // This node's world transform under `parentToWorld` (the product is kept
    // while neither this node nor the transform above it changes, and an
    // identity above it is not multiplied at all).
    [[gnu::always_inline]] const AffineTransform& worldTransformUnder(const AffineTransform& parentToWorld) {
        if (transformDirty_) updateTransform();
        if (parentToWorld.isIdentity()) return transform_;
        if (!worldValid_ || std::memcmp(&parentToWorld, &worldParent_, sizeof worldParent_) != 0) {
            worldParent_ = parentToWorld;
            world_ = parentToWorld * transform_;
            worldValid_ = true;
        }
        return world_;
    }

    // --- dump (scene tree as JSON, fields of the driver contract)
    std::string dumpJson() const;

protected:
    // The common fields; `tex` comes from dumpTextureName() (null when it
    // returns null), then dumpExtraFields() adds a subclass's own (text, touch, ...).
    void dumpFields(JsonObject& o) const;
    virtual const char* dumpTextureName() const { return nullptr; }
    virtual void dumpExtraFields(JsonObject& o) const {}
    // Children to include in the dump, in drawing order.
    virtual void dumpChildren(std::string& out) const;

    template <class M>
    static std::string memberKey(M m) {
        std::string k = typeid(M).name();
        char bytes[sizeof(M)];
        std::memcpy(bytes, &m, sizeof(M));
        k.append(bytes, sizeof(M));
        return k;
    }

    // Subclasses that write the fields of the transform directly (in their
    // set-up) say so here.
    void transformChanged() { transformDirty_ = true; }

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = kInvalidTag;
    int z_ = 0;
    unsigned arrival_ = 0;  // order of arrival among siblings, for stable z sorting
    std::string name_;
    BlendFunc blend_ = kBlendPremultiplied;
    void* userData_ = nullptr;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenDirty_ = false;
    bool running_ = false;
    bool transitionFinished_ = false;

private:
    void insertChild(Node* child, int z);
    void updateTransform() const;
    // The transform to the parent as last made; the world transform as last
    // made and the parent's world transform it was made under.
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    mutable bool worldValid_ = false;
    AffineTransform worldParent_;
    AffineTransform world_;
    static unsigned nextArrival();
};

}  // namespace eng
