#pragma once
// The game's application object: start-up, and the volumes when the app goes
// to the background and comes back.
#include "engine/app/Application.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate() = default;

    // Design space 1024 x 768 stretched to the window, the language (stored
    // choice, else the device's) told to the host, then the splash scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and mutes music and effects (the music keeps playing).
    void applicationDidEnterBackground() override;
    // Restarts the frame loop; the volumes come back only where the switches allow.
    void applicationWillEnterForeground() override;

    // The device language's index (the host's two-letter code; 13 when unknown).
    static int getCurrentLanguageID();
};
