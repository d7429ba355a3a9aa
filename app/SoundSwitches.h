#pragma once
// The player's two sound switches, said once: music, and voices with the
// other effects (the voices are sound effects). Each is a process-wide value
// (music, effects in app/Globals.h: 1 on, 0 off) and the volume it drives:
// on means volume 1, off volume 0. The main screen's switches and the
// settings panel's are two faces of these; each screen keeps its own pictures.
enum class SoundSwitch { Music, Effects };

// Whether the switch is on.
bool soundSwitchOn(SoundSwitch which);

// Flips the switch and sets its volume to match; the new state.
bool flipSoundSwitch(SoundSwitch which);

// Sets the switch's volume to what it says (1 on, 0 off).
void applySoundSwitch(SoundSwitch which);

// Volume 1 again for a switch that is on (a new piece of music, the return
// from the background); a switch that is off keeps the volume it has.
void restoreSoundIfOn(SoundSwitch which);

// A switch's pair of pictures on one screen.
struct SoundSwitchPictures {
    const char* on;
    const char* off;
    const char* of(SoundSwitch which) const { return soundSwitchOn(which) ? on : off; }
};
