#pragma once
// Pictures that fly from the finger to their places on the characters (the
// make-up's colours, the dress-up's pieces). Each starts at the finger at
// scale 0, moves to its target in kMoveTime while it grows to full size in
// the grow time, and hides on arrival. When the last picture of a send has
// arrived, the landing runs, once; every picture takes itself out of the
// layer as soon as it has arrived (the last one after the landing).
//
//   Flights::send(this, location_, {{"ph2_use_item_1_3.png", {600, 466}}}, 0.5f, kFlightTag,
//                 [this] { delay_action_apply(); });
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Node;
}

class Flights {
public:
    // Seconds every picture takes from the finger to its target.
    static constexpr float kMoveTime = 0.5f;

    struct Picture {
        std::string file;
        eng::Vec2 target;  // in the layer's space, like `from`
    };

    // Adds one sprite per picture to `layer` (z 0, `tag`), in order, at
    // `from`. `growTime` no longer than kMoveTime keeps every picture of a
    // send landing together. Nothing is sent without a layer or pictures,
    // and then nothing lands. The landing may remove flights, send new ones
    // or tear the layer down.
    static void send(eng::Node* layer, const eng::Vec2& from, const std::vector<Picture>& pictures, float growTime,
                     int tag, std::function<void()> landed);
};
