// How the salon's hair is drawn: the colour a tint is shown in and the eyes'
// keep-out (the pictures themselves are measured by tools/salon/measure.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <tuple>

#include "salon/HairPainter.h"
#include "salon/SalonCharacter.h"
#include "salon/SalonShelf.h"

namespace {

int largestStep(eng::Color3B a, eng::Color3B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(HairColour, EveryBottleShowsAndTheStartingColourStays) {
    EXPECT_EQ(hairDrawColour(kHairTint), kHairTint);
    for (int n = 1; n <= 12; ++n) {
        const eng::Color3B tint = kBottleTints[n];
        const eng::Color3B drawn = hairDrawColour(tint);
        SCOPED_TRACE(n);
        // a pale bottle still reads as a change of colour on the hair
        EXPECT_GE(largestStep(drawn, kHairTint), 30);
        // pushed away from the start, never turned round
        for (auto [t, d, s] : {std::tuple{tint.r, drawn.r, kHairTint.r}, std::tuple{tint.g, drawn.g, kHairTint.g},
                               std::tuple{tint.b, drawn.b, kHairTint.b}}) {
            EXPECT_GE((d - s) * (t - s), 0);
            EXPECT_GE(std::abs(d - s), std::abs(t - s));
        }
        // a colour already far from the start is shown as it is
        if (largestStep(tint, kHairTint) >= 48) {
            EXPECT_EQ(drawn, tint);
        }
    }
    // the push stays inside the channel range
    EXPECT_EQ(hairDrawColour({255, 200, 160}).r, 255);
}

TEST(HairKeepOut, ClearOutsideHiddenInsideAndSmoothBetween) {
    const std::array<HairKeepOut, 2> eyes = {{{{400, 400}, {50, 40}}, {{600, 400}, {50, 40}}}};
    struct Case {
        eng::Vec2 p;
        float low, high;
    };
    const Case cases[] = {
        {{400, 400}, 0, 0},          // an eye's centre
        {{450, 400}, 0, 0},          // its edge
        {{600, 435}, 0, 0},          // inside the other eye
        {{500, 400}, 1, 1},          // between the two, clear of both
        {{400, 470}, 1, 1},          // well above an eye
        {{400, 400 + 40 * 1.2f}, 0.05f, 0.6f},  // in the soft edge
    };
    for (const Case& c : cases) {
        const float show = keepOutShow(eyes, c.p);
        EXPECT_GE(show, c.low) << c.p.x << "," << c.p.y;
        EXPECT_LE(show, c.high) << c.p.x << "," << c.p.y;
    }
    // the fade only grows outwards
    float last = 0;
    for (float d = 0; d < 100; d += 2) {
        const float show = keepOutShow(eyes, {400 - d, 400});
        EXPECT_GE(show, last);
        last = show;
    }
}

TEST(HairKeepOut, EachCharactersKeepOutsCoverItsEyesAndLeaveTheCrown) {
    for (const SalonCharacter* who : {&kMotherSalon, &kBabySalon}) {
        SCOPED_TRACE(who->className);
        for (int k = 0; k < 2; ++k) {
            const eng::Vec2 eye = who->eyeballs[k].position;
            // the iris and the eyeball's glance of about 10 points
            for (eng::Vec2 d : {eng::Vec2(0, 0), eng::Vec2(28, 0), eng::Vec2(-28, 0), eng::Vec2(0, 26),
                                eng::Vec2(0, -26), eng::Vec2(10, 10)})
                EXPECT_EQ(keepOutShow(who->hairLook.eyes, eye + d), 0.0f);
        }
        // the brows' middle and the crown stay drawn over
        EXPECT_EQ(keepOutShow(who->hairLook.eyes, who->eyebrows.position + eng::Vec2(0, 120)), 1.0f);
    }
}

}  // namespace
