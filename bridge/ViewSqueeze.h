#pragma once
// The view squeeze: the host can ask the game to shrink every scene
// vertically (to free a strip for its own views) through its ScaleMyView
// callback, with a decimal integer n as text.
//
// The callback may run on the host's thread while the game's thread checks for
// a new value every frame, so both values are atomics: the value is stored
// before the flag (release) and read after taking the flag (acquire), so a
// frame that sees the flag always sees the value that came with it.
#include <atomic>
#include <string_view>

// Squeeze in percent of the full height; the sign picks the edge that stays
// fixed (negative: bottom edge, otherwise top edge). Initially 100.
extern std::atomic<float> ScalePixels;
// A new squeeze value waits to be applied by the running scene.
extern std::atomic<bool> IsScaleWithAnimation;

namespace squeeze {

// Parses the callback's text like a C integer: leading blanks, an optional
// sign, then digits; the first other character ends the number. Text with no
// digits gives 0; a number beyond the range of int saturates at its limit.
int parseScaleArgument(std::string_view text);

// The host's ScaleMyView callback (any thread): ScalePixels = n + 1, raises
// IsScaleWithAnimation and logs "%d View Scale" with n.
void receiveScaleMyView(std::string_view text);

// What a scene does with a squeeze value: anchor (0.5, 0) and vertical scale
// -value/100 when the value is negative, otherwise anchor (0.5, 1) and
// vertical scale value/100.
struct Effect {
    float anchorX = 0.5f;
    float anchorY = 1.0f;
    float scaleY = 1.0f;
};
Effect effectOf(float scalePixels);

// Game thread, once a frame (a scene's ScaleMyView): if a new squeeze
// arrived, clears the flag, stores its value in `out` and returns true.
bool takeNewSqueeze(float& out);

// Game thread (a scene's ScaleMyView_Init): the current value, applied at
// once; clears a pending flag, since the scene now shows that value.
float takeCurrentSqueeze();

}  // namespace squeeze
