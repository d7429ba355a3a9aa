#pragma once
// The game's button press: the sound every button plays, and the squash it
// runs (five 0.15 s scale-to steps: (0.95, 1), (1, 0.95), (0.95, 1),
// (1, 0.95), (1, 1)).
namespace eng {
class FiniteTimeAction;
}

// The effect every button plays.
inline constexpr const char* kButtonSound = "Other button.mp3";

// A new squash (autoreleased), to run on the pressed button.
eng::FiniteTimeAction* buttonSquash();
