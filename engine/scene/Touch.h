#pragma once
// One finger on the screen, in design points (origin bottom-left, y up).
#include "engine/core/Math.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 location;          // where it is now
    Vec2 previousLocation;  // where it was at the previous event
    Vec2 startLocation;     // where it began

    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
    int getId() const { return id; }
};

}  // namespace eng
