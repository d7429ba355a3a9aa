/*
 * Joins a layer to the touch dispatcher while it is both running and switched on for touches or
 * the back key. The setters act at once on a running layer; for one off stage they store the flag
 * and the stamp, and onEnter joins it later. onExit undoes the joins but leaves the flags, so a
 * layer that enters again takes input again. The colour layer builds on the same setup and adds a
 * filled rectangle.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"

#if __has_include("engine/render/Renderer.h")
#include "engine/render/Renderer.h"
#define DZ_HAVE_RENDERER 1
#endif

namespace eng {

// Touches and keypad draw on the same counter. The first stamp is 1, so a stamp of 0 means that
// input was never switched on.
unsigned nextInputOrder() {
    static unsigned counter = 0;
    return ++counter;
}

Layer* Layer::create() { return createAuto<Layer>(); }

bool Layer::init() {
    setContentSize(Director::instance().getWinSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    return true;
}

void Layer::setTouchEnabled(bool on) {
    // Asking for the current state keeps the old stamp; switching off and on again takes a new,
    // later one.
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (on) {
        touchOrder_ = nextInputOrder();
        if (running_) registerTouches();
    } else if (running_) {
        unregisterTouches();
    }
}

void Layer::setKeypadEnabled(bool on) {
    if (on == keypadEnabled_) return;
    keypadEnabled_ = on;
    TouchDispatcher& d = Director::instance().getTouchDispatcher();
    if (on) {
        keypadOrder_ = nextInputOrder();
        if (running_) d.addKeypadLayer(this);
    } else if (running_) {
        d.removeKeypadLayer(this);
    }
}

void Layer::registerTouches() { Director::instance().getTouchDispatcher().addLayer(this); }
void Layer::unregisterTouches() { Director::instance().getTouchDispatcher().removeLayer(this); }

void Layer::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerTouches();
    if (keypadEnabled_) Director::instance().getTouchDispatcher().addKeypadLayer(this);
}

void Layer::onExit() {
    if (touchEnabled_) unregisterTouches();
    if (keypadEnabled_) Director::instance().getTouchDispatcher().removeKeypadLayer(this);
    Node::onExit();
}

void Layer::dumpExtraFields(JsonObject& o) const { o.boolean("touch", touchEnabled_); }

// --- LayerColor

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color, width, height)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size& s = Director::instance().getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The call names Layer because LayerColor::init leads back here and would recurse without end.
    // The design size it sets is then replaced.
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& r, const AffineTransform& nodeToWorld) {
#ifdef DZ_HAVE_RENDERER
    if (opacity_ == 0) return;
    r.drawColorRect(nodeToWorld, Rect(0, 0, contentSize_.width, contentSize_.height), color_, opacity_, blend_);
#endif
}

}  // namespace eng
