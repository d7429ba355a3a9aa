/*
 * Gathers the scene registrations of the five feature folders behind one call; a new folder's
 * registration belongs here too.
 */
#include "game/GameScenes.h"

#include "dressup/Register.h"
#include "makeup/Register.h"
#include "menus/Register.h"
#include "salon/Register.h"
#include "spa/Register.h"

void registerGameScenes() {
    registerMenuScenes();
    registerSalonScenes();
    registerSpaScenes();
    registerMakeUpScenes();
    registerDressUpScenes();
}
