#pragma once
// What the settings panel needs from the activity scene it sits in. The panel
// finds its host as its parent layer; a scene overrides these for its own
// controls (ActivityLayer implements all three as "nothing").
namespace eng {
class Node;
}

class PanelHost {
public:
    virtual ~PanelHost() = default;
    // The menu holding the scene's previous-activity button; null where the panel moves none (salons).
    virtual eng::Node* previousButtonMenu() { return nullptr; }
    // Hide the scene's own controls for the share picture (its row of the share table) ...
    virtual void hideForCapture() {}
    // ... and put back exactly what hideForCapture hid or moved.
    virtual void restoreAfterCapture() {}
};
