#pragma once
// A full-screen layer that can take input. Geometry as a scene: content size
// = the design size, anchor (0.5, 0.5), ignores its anchor for position.
//
// Touches: a touch-enabled layer receives every touch that no menu claimed,
// as a set (began, moved, ended, cancelled), in the order layers enabled
// their touches, while it is on stage. None of them consumes a touch.
// The back key goes to every layer on stage whose keypad is enabled.
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* typeName() const override { return "Layer"; }

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    virtual void onTouchesBegan(const std::vector<Touch*>& touches) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) {}
    virtual void keyBackClicked() {}

    void onEnter() override;
    void onExit() override;

    // Order stamp of the last time touches / the keypad were switched on.
    unsigned touchOrder() const { return touchOrder_; }
    unsigned keypadOrder() const { return keypadOrder_; }

protected:
    void dumpExtraFields(JsonObject& o) const override;
    // Joins / leaves the touch dispatcher (menus join as menus).
    virtual void registerTouches();
    virtual void unregisterTouches();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    unsigned touchOrder_ = 0;
    unsigned keypadOrder_ = 0;
};

// A layer filled with one colour (and opacity).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override { return initWithColor(Color4B{0, 0, 0, 0}); }
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    const char* typeName() const override { return "LayerColor"; }
    void draw(Renderer& r, const AffineTransform& nodeToWorld) override;
};

unsigned nextInputOrder();

}  // namespace eng
