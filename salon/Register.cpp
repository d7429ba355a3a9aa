/*
 * Ties each salon's scene id to the function that creates its scene.
 */
#include "salon/Register.h"

#include "app/SceneRouter.h"
#include "salon/hair_saloon_mummy_new.h"
#include "salon/HairSalon.h"

void registerSalonScenes() {
    registerScene(SceneId::MummySalon, &hair_saloon_mummy_new::scene);
    registerScene(SceneId::BabySalon, &HairSalon::scene);
}
