#pragma once
// What the settings panel needs from the activity scene it sits in. The panel
// finds its host as its parent layer; ActivityLayer answers the way out, and
// a scene overrides the others for its own controls (by default: nothing).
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
    // The menu button is about to take the scene away: what the scene still
    // had pending stops now, before the panel's own press plays.
    virtual void panelLeavesScene() {}
};
