#pragma once
// Delivers touches and the back key.
//
// Menus come first: a menu that is visible (with every ancestor), enabled and
// touch-enabled claims a touch that begins on one of its items and then gets
// that touch alone until it ends. Every other touch goes, as a set, to all
// touch-enabled layers on stage in the order they enabled touches. The back
// key goes to every layer on stage with the keypad enabled.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Touch.h"

namespace eng {

class Layer;
class Menu;
enum class TouchPhase;

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registration (layers and menus do this themselves while on stage).
    void addLayer(Layer* layer);
    void removeLayer(Layer* layer);
    void addMenu(Menu* menu);
    void removeMenu(Menu* menu);
    void addKeypadLayer(Layer* layer);
    void removeKeypadLayer(Layer* layer);

    // One touch event in design points. A move or end for an unknown id is ignored.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& point);
    // True when a layer took it.
    bool dispatchBackKey();
    // Forgets the touches in progress (their receivers get nothing more).
    void forgetTouches();
    // Ends the touches in progress with a cancel to whoever has them (the
    // app left the screen: the finger's end will never come).
    void cancelTouches();
    // Drops everything (director reset).
    void clear();

    size_t activeTouches() const { return touches_.size(); }
    const std::vector<Layer*>& layers() const { return layers_; }
    const std::vector<Menu*>& menus() const { return menus_; }

private:
    struct Active {
        Touch touch;
        Menu* claimedBy = nullptr;
        bool swallowed = false;  // claimed by a menu (which may have left since)
    };
    Active* findTouch(int id);
    bool hasMenu(Menu* m) const;
    bool hasLayer(Layer* l) const;

    std::vector<Layer*> layers_;  // by touch order
    std::vector<Menu*> menus_;    // by touch order
    std::vector<Layer*> keypad_;  // by keypad order
    std::vector<std::unique_ptr<Active>> touches_;
};

}  // namespace eng
