#pragma once
// What tells the mother's salon from the baby's: one record per character,
// handed to the shared salon's init (salon/SalonLayer.h). Everything the two
// salons do differently is a field here, so no tool asks who is in the chair.
#include <array>

#include "app/SceneRouter.h"
#include "engine/core/Math.h"
#include "salon/HairModel.h"
#include "salon/HairPainter.h"

// A picture placed at a point (design points).
struct SalonPicture {
    const char* file = nullptr;  // null: the character has no such sprite
    eng::Vec2 position;
};

// Eyebrow and mouth pictures of one expression.
struct SalonFace {
    const char* eyebrows = nullptr;
    const char* mouth = nullptr;
};

enum class SalonExpression { Blink, Happy, Angry, Sad };

// One eyelid sprite's frames: [0] open (normal), [1] closed (the blink is 0, 1, 0),
// [2] and [3] the blowing look.
using EyelidFrames = std::array<const char*, 4>;

struct SalonCharacter {
    const char* className;   // the scene class, for the trace
    SceneId scene;           // the scene (its row of the activity chain, app/ActivityChain.h)
    SalonHair hair;          // whose strand tables
    HairLook hairLook;       // the hair mass and the eyes' keep-out (salon/HairPainter.h)

    // Character sprites, all at z-order 1, in drawing order.
    SalonPicture eyeWhite;
    std::array<SalonPicture, 2> eyeballs;  // rest positions (the eyes return there)
    SalonPicture body;
    SalonPicture face;                     // mother only
    SalonPicture eyebrows;
    SalonPicture mouth;                    // the picture the scene starts with
    std::array<SalonPicture, 2> eyelids;   // the mother has one sprite for both eyes
    std::array<EyelidFrames, 2> eyelidFrames;
    std::array<SalonPicture, 2> eyeliners; // z-order -1, under the room: never seen
    int eyelidCount = 1;
    int eyelinerCount = 1;

    // Faces (Normal_Animation and the three expressions) and the blowing look.
    SalonFace normal, happy, angry, sad;
    std::array<const char*, 2> blowEyebrows;
    std::array<const char*, 2> blowMouth;
    // Random_Animation: what a random value modulo 10 of 0, 1 and 2 shows (3 to 9 blink).
    std::array<SalonExpression, 3> randomFaces;

    // Shelf arrows and the hint.
    eng::Vec2 nextArrow, previousArrow;
    eng::Vec2 hintStart, hintEnd;
    int nextMenuZ;

    // Touch behaviour.
    bool hidePanelOnEveryMove;    // baby: panel and next button hide at every move
    bool stillWhileTouched;       // mother: no random faces while a finger is down, every 4 s after
    bool blowerSoundAtTouchBegan; // mother: "blower.mp3" starts as the finger lands
    bool touchEndLogFirst;        // mother: the "ccp(...)" line opens the touch-ended handler

    // Washing tools.
    float bubbleLimit;   // shampoo foams only left of this x
    float showerOffset;  // the shower head hangs this far above the finger
};

extern const SalonCharacter kMotherSalon;
extern const SalonCharacter kBabySalon;
