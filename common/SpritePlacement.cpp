/*
 * Builds a sprite from one placement and hands it to the parent, returning it.
 */
#include "common/SpritePlacement.h"

#include "engine/scene/Sprite.h"

eng::Sprite* placeSprite(eng::Node* parent, const SpritePlacement& p) {
    eng::Sprite* s = eng::Sprite::create(p.file);
    s->setPosition(p.at);
    s->setScale(p.scale.x, p.scale.y);
    parent->addChild(s, p.z);
    return s;
}
