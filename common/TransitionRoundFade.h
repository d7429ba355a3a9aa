#pragma once
// The game's scene change: a picture laid over the window closes in towards
// the centre like an iris (scale 17 to 1 over the first half), the scenes are
// swapped while it covers the window, and it opens out again (1 to 17). The
// iris is the transition's child under the engine's fade tag.
#include "app/SceneRouter.h"
#include "engine/scene/Transition.h"

// The iris picture.
inline constexpr const char* kRoundFadePicture = "RoundFade_Iris.png";

class TransitionRoundFade : public eng::TransitionScene {
public:
    // Null when `incoming` is null.
    static TransitionRoundFade* create(float duration, eng::Scene* incoming);
    const char* typeName() const override { return "TransitionRoundFade"; }

    void onExit() override;

protected:
    void startTransition() override;
};

// Replaces the running scene with a new `target` through the round-fade
// (nothing happens when no scene is registered for it).
void replaceWithRoundFade(SceneId target, float duration);
