#pragma once
// Where the mother's and the baby's pictures stand in one scene, as data: a
// pose file (common/ChairPose.csv, ...) that the build compiles into the game
// and the asset generator reads too, so a part's place is written once.
// Rows are "who, part, picture, x, y"; a picture holding "%d" takes the look
// value, "-" marks a place with no picture of its own.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct PosePart {
    std::string who;      // "mother", "baby" or "prop"
    std::string name;     // the part's name in the file ("lips", "back_hair", ...)
    std::string picture;  // the picture's name or pattern; "-" for none
    eng::Vec2 position;   // in its character's layer (a prop: on the scene)
};

class CharacterPose {
public:
    // The pose in `text`, the contents of the pose file `file`. A row that
    // does not read, or names a part a second time, is logged and left out.
    CharacterPose(std::string_view text, std::string_view file);

    const std::vector<PosePart>& parts() const { return parts_; }
    // The part `name` of `who`; a part the file lacks is logged and read as
    // a picture-less part at the origin.
    const PosePart& part(std::string_view who, std::string_view name) const;
    const eng::Vec2& at(std::string_view who, std::string_view name) const { return part(who, name).position; }
    // The part's picture with `value` put for its "%d" (a fixed picture as is).
    std::string picture(std::string_view who, std::string_view name, int value) const;

private:
    std::string file_;
    std::vector<PosePart> parts_;
};

// The mother and the baby in the chair, shared by the spa and the make-up.
const CharacterPose& chairPose();
