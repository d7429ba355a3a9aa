#pragma once
// What a scene hides or moves out of the way while the settings panel takes
// the share picture (PanelHost::hideForCapture), and puts back exactly as it
// was afterwards (restoreAfterCapture): each node's visibility and position
// are kept when it is first touched, and restore() brings every one back.
//
//   void hideForCapture() override { capture_.hide(shelf_); capture_.moveX(wardrobe_, -200); }
//   void restoreAfterCapture() override { capture_.restore(); }
#include <initializer_list>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Node;
}

class CaptureHiding {
public:
    // Hides `node` (null: nothing).
    void hide(eng::Node* node);
    // Hides each of them.
    void hide(std::initializer_list<eng::Node*> nodes) {
        for (eng::Node* n : nodes) hide(n);
    }
    // Moves `node` to `x`, off the picture, leaving its visibility alone.
    void moveX(eng::Node* node, float x);
    // Every node back as it was before it was hidden or moved; nothing is kept after.
    void restore();
    bool empty() const { return kept_.empty(); }

private:
    struct Kept {
        eng::Node* node;
        bool visible;
        eng::Vec2 position;
    };
    void keep(eng::Node* node);
    std::vector<Kept> kept_;
};
