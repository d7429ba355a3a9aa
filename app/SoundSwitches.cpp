/*
 * Ties each sound switch to its global value and its volume: flipping writes the value first, then
 * derives the volume from it.
 */
#include "app/SoundSwitches.h"

#include "app/Globals.h"
#include "engine/platform/Sound.h"

namespace {

int& value(SoundSwitch which) { return which == SoundSwitch::Music ? music : effects; }

void setVolume(SoundSwitch which, float volume) {
    if (which == SoundSwitch::Music)
        eng::audio().setMusicVolume(volume);
    else
        eng::audio().setEffectsVolume(volume);
}

}  // namespace

bool soundSwitchOn(SoundSwitch which) { return value(which) == 1; }

bool flipSoundSwitch(SoundSwitch which) {
    int& v = value(which);
    // Any value other than 1 counts as off, so a flip turns it to 1.
    v = v == 1 ? 0 : 1;
    applySoundSwitch(which);
    return v == 1;
}

void applySoundSwitch(SoundSwitch which) { setVolume(which, soundSwitchOn(which) ? 1.0f : 0.0f); }

void restoreSoundIfOn(SoundSwitch which) {
    if (soundSwitchOn(which)) setVolume(which, 1.0f);
}
