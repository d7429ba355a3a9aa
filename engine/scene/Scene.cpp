/*
 * Sizes a scene from the director's window size once, at init; later changes are not followed
 * here.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace eng {

Scene* Scene::create() { return createAuto<Scene>(); }

bool Scene::init() {
    setContentSize(Director::instance().getWinSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    return true;
}

}  // namespace eng
