#pragma once
// The game's top level: fills the scene router with every folder's scenes.
// The program (and anything else that runs the game, tests included) calls it
// once before the first scene starts; calling it again is harmless.
void registerGameScenes();
