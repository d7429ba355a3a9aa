/*
 * Ties the four menu scene ids to their creating functions, so screens can open one another by id
 * without including each other's headers.
 */
#include "menus/Register.h"

#include "app/SceneRouter.h"
#include "menus/SplashScreen.h"
#include "menus/MainScreen.h"
#include "menus/level_screen.h"
#include "menus/charcater_selection.h"

void registerMenuScenes() {
    registerScene(SceneId::Splash, &SplashScreen::scene);
    registerScene(SceneId::Main, &MainScreen::scene);
    registerScene(SceneId::ActivitySelection, &level_screen::scene);
    registerScene(SceneId::CharacterSelection, &charcater_selection::scene);
}
