#pragma once
// The root of a screen. Content size = the design size, anchor (0.5, 0.5),
// ignores its anchor for position, so a scene at (0, 0) covers the screen.
#include "engine/scene/Node.h"

namespace eng {

class TransitionScene;

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }

    // Non-null for transitions (saves a dynamic_cast in the frame loop).
    virtual TransitionScene* asTransition() { return nullptr; }
};

}  // namespace eng
