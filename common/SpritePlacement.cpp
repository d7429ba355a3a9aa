/*
 * Turns a placement row into a sprite attached to its parent; the second overload builds a row at
 * scale 1 for the first.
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

eng::Sprite* placeSprite(eng::Node* parent, const std::string& file, const eng::Vec2& at, int z) {
    // The row only borrows the characters of `file`, which outlive this call.
    return placeSprite(parent, SpritePlacement{file.c_str(), at, {1, 1}, z});
}
