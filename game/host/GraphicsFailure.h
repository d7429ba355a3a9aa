#pragma once
// What the player is told when the computer's graphics cannot run the game.
#include <string>

// The sentence in the language with this two-letter code; English for a
// language it is not written in.
std::string graphicsFailureText(const std::string& languageCode);
// Shows it in a message box, in the game's language (the stored choice, else
// the device's), through the host.
void showGraphicsFailure();
