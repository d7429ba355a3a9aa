/*
 * Ties the dress-up scene's id to the function that makes it.
 */
#include "dressup/Register.h"

#include "app/SceneRouter.h"
#include "dressup/ph3_dressup.h"

void registerDressUpScenes() {
    registerScene(SceneId::DressUp, &ph3_dressup::scene);
}
