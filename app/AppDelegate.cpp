#include "app/AppDelegate.h"

#include "app/Globals.h"
#include "app/LanguageIndex.h"
#include "app/SceneRouter.h"
#include "app/SoundSwitches.h"
#include "bridge/demoClass.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Director.h"

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::instance();
    // The host has connected the director to its view; the design space is
    // stretched over the whole of it (aspect not kept, no borders).
    My_ScreenSize = eng::Size(1024, 768);
    director.setDesignSize(My_ScreenSize);

    LanguageID = chosenLanguageID();
    demoClass::My_LanguageCodeIs(LanguageID);

    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);
    // The program registered every scene before it made the application.
    eng::Scene* splash = makeScene(SceneId::Splash);
    if (!splash) return false;
    director.runWithScene(splash);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::instance().stopAnimation();
    eng::audio().setMusicVolume(0.0f);
    eng::audio().setEffectsVolume(0.0f);
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    restoreSoundIfOn(SoundSwitch::Music);
    restoreSoundIfOn(SoundSwitch::Effects);
}

int AppDelegate::getCurrentLanguageID() { return ::getCurrentLanguageID(); }
