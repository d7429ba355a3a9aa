/*
 * Ties SceneId::MakeUp to the function that creates the make-up scene.
 */
#include "makeup/Register.h"

#include "app/SceneRouter.h"
#include "makeup/Ph2_MakeUpView.h"

void registerMakeUpScenes() {
    registerScene(SceneId::MakeUp, &Ph2_MakeUpView::scene);
}
