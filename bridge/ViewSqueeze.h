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
// The same; false when the text holds no number (no digit where the number
// would start: "", "abc", "nan", "-").
bool parseScaleNumber(std::string_view text, int& out);

// The host's ScaleMyView callback (any thread): ScalePixels = n + 1, raises
// IsScaleWithAnimation and logs "%d View Scale" with n. Text that is not a
// number changes nothing and is logged as ignored.
void receiveScaleMyView(std::string_view text);

// The smallest and largest share of the height a squeezed scene keeps: below
// it (a value of 0, -1 or 1) the scene would be a black line the player can
// no longer press anything in; above the full height it would reach past the
// screen's edges.
inline constexpr float kSmallestSqueezePercent = 10.0f;

// What a scene does with a squeeze value: anchor (0.5, 0) when the value is
// negative, otherwise anchor (0.5, 1); vertical scale |value|/100, kept
// between kSmallestSqueezePercent and 100 %.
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
