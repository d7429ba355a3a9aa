#pragma once
// Registers this folder's scenes with the scene router (app/SceneRouter.h).
void registerMakeUpScenes();
