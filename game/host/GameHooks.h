#pragma once
// What the program hands the runner: how to make the game and how the
// script's host callbacks reach the bridge. Shared by the desktop program and
// the page.
#include "engine/driver/Runner.h"

// Registers the game's scenes, then returns the hooks.
eng::HostHooks gameHooks();
