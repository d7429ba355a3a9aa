// Window points to drawable pixels, as mouse events and touches are mapped on
// high-density screens (a high-DPI window, a page at a pixel ratio above 1).
#include <gtest/gtest.h>

#include "engine/driver/Runner.h"

namespace {

struct Case {
    const char* what;
    float wx, wy;
    int windowW, windowH, pixelW, pixelH;
    float px, py;
};

TEST(WindowToPixels, ScalesByTheDrawableOverTheWindow) {
    const Case cases[] = {
        {"same size", 100, 50, 1024, 768, 1024, 768, 100, 50},
        {"ratio 2", 100, 50, 1024, 768, 2048, 1536, 200, 100},
        {"phone at ratio 3", 390, 292, 390, 292, 1170, 876, 1170, 876},
        {"capped, not whole", 10, 10, 1000, 750, 1500, 1125, 15, 15},
        {"each axis its own", 10, 10, 100, 200, 300, 200, 30, 10},
        {"no window size yet", 7, 9, 0, 0, 2048, 1536, 7, 9},
        {"no drawable size yet", 7, 9, 1024, 768, 0, 0, 7, 9},
    };
    for (const Case& c : cases) {
        const eng::PixelPoint p = eng::windowToPixels(c.wx, c.wy, c.windowW, c.windowH, c.pixelW, c.pixelH);
        EXPECT_FLOAT_EQ(p.x, c.px) << c.what;
        EXPECT_FLOAT_EQ(p.y, c.py) << c.what;
    }
}

}  // namespace
