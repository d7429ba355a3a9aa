/*
 * Records a node's visibility and position before the first change to it, so a node both hidden
 * and moved still returns to its state before either. The nodes are plain pointers and must stay
 * alive until restore().
 */
#include "common/CaptureHiding.h"

#include "engine/scene/Node.h"

void CaptureHiding::keep(eng::Node* node) {
    for (const Kept& k : kept_)
        if (k.node == node) return;  // the first state is the one to put back
    kept_.push_back({node, node->isVisible(), node->getPosition()});
}

void CaptureHiding::hide(eng::Node* node) {
    if (!node) return;
    keep(node);
    node->setVisible(false);
}

void CaptureHiding::moveX(eng::Node* node, float x) {
    if (!node) return;
    keep(node);
    node->setPositionX(x);
}

void CaptureHiding::restore() {
    for (const Kept& k : kept_) {
        k.node->setVisible(k.visible);
        k.node->setPosition(k.position);
    }
    kept_.clear();
}
