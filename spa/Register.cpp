/*
 * Gives the router the spa's scene function under SceneId::Spa; nothing is built here.
 */
#include "spa/Register.h"

#include "app/SceneRouter.h"
#include "spa/ph1_SpaView.h"

void registerSpaScenes() {
    registerScene(SceneId::Spa, &ph1_SpaView::scene);
}
