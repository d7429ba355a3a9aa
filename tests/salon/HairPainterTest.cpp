// How the salon's hair is drawn: the colour a tint is shown in and the eyes'
// keep-out (the pictures themselves are measured by tools/salon/measure.py).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "../engine/test_gfx_support.h"
#include "../game/GameTestUtil.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "salon/HairPainter.h"
#include "salon/HairSalon.h"
#include "salon/SalonCharacter.h"
#include "salon/SalonShelf.h"
#include "salon/hair_saloon_mummy_new.h"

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

// The salon drawn for real (offscreen GL): what a child sees of the hair.
class HairDrawingTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_NE(gfxtest::context(), nullptr) << "no offscreen GL ES context";
        gfxtest::context()->makeCurrent();
        ASSERT_TRUE(renderer_.init());
    }
    gfxtest::Frame draw() {
        renderer_.beginFrame(gfxtest::kPixelsW, gfxtest::kPixelsH, eng::Size(1024, 768));
        eng::Director::instance().getRunningScene()->visit(renderer_, eng::AffineTransform::identity());
        renderer_.endFrame();
        return gfxtest::Frame{gfxtest::context()->readPixels(0, 0, gfxtest::kPixelsW, gfxtest::kPixelsH)};
    }
    static int distance(gfxtest::RGBA a, gfxtest::RGBA b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    eng::Renderer renderer_;
};

TEST_F(HairDrawingTest, AStrandAimedAtAnEyeLeavesItClearAndTheCrownStaysCovered) {
    for (bool mother : {true, false}) {
        SCOPED_TRACE(mother ? "mother" : "baby");
        start(mother ? hair_saloon_mummy_new::scene() : HairSalon::scene());
        SalonLayer* s = running<SalonLayer>();
        ASSERT_NE(s, nullptr);
        HairModel& h = s->hair();
        for (HairSet* set : h.sets())
            for (size_t i = 0; i < set->count(); ++i) set->hair[i]->setVisible(false);
        const gfxtest::Frame bare = draw();

        // Every strand hidden (as the razor leaves them): hair, not skin, on the crown.
        const SalonCharacter& who = s->character();
        const eng::Vec2 crown = who.hairLook.massPosition + eng::Vec2(0, 60);
        const gfxtest::RGBA top = bare.at(crown.x, crown.y);
        EXPECT_LE(distance(top, {kHairTint.r, kHairTint.g, kHairTint.b, 255}), 45)
            << int(top.r) << "," << int(top.g) << "," << int(top.b);

        // One long front strand from the forehead, its tip past the left eye.
        const eng::Vec2 eye = who.eyeballs[0].position;
        eng::Sprite* t = h.FrontHair.hair[0];
        float best = 1e9f;
        for (size_t i = 0; i < h.FrontHair.count(); ++i) {
            const float d = h.FrontHair.positions[i].distance(eye + eng::Vec2(0, 90));
            if (d < best) best = d, t = h.FrontHair.hair[i];
        }
        const eng::Vec2 d = eye - t->getPosition();
        t->setVisible(true);
        t->setRotation(std::atan2(d.x, d.y) * 180.0f / eng::kPi);
        t->setScaleY((d.length() + 60) / t->getContentSize().height);
        const gfxtest::Frame over = draw();
        for (eng::Vec2 p : {eye, eye + eng::Vec2(0, 12), eye + eng::Vec2(0, -12)})
            EXPECT_LE(distance(over.at(p.x, p.y), bare.at(p.x, p.y)), 6) << "hair over the eye at " << p.y;
        // the same strand drawn where it is clear of the eye (its root end)
        const eng::Vec2 clear = t->getPosition() + d * (8.0f / d.length());
        EXPECT_GT(keepOutShow(who.hairLook.eyes, clear), 0.99f);

        // Emptying the texture cache (the share does) leaves the hair drawn as it was.
        eng::TextureCache::instance().removeAllTextures();
        eng::TextureCache::instance().removeUnusedTextures();
        const gfxtest::Frame again = draw();
        EXPECT_LE(distance(again.at(crown.x, crown.y), top), 2);
        EXPECT_LE(distance(again.at(eye.x, eye.y), bare.at(eye.x, eye.y)), 6);
    }
}

// Every lock and outline comes from one sheet of pictures: the hair looks as
// it does drawn from each strand's own picture (any cell or border taken
// wrongly shows), in far fewer draw calls. A mixed head: straight, curled and
// ringlet locks, some in their flutter frame, some across the eyes' keep-outs.
TEST_F(HairDrawingTest, TheLocksSheetDrawsTheSameHairInFewerDrawCalls) {
    for (bool mother : {true, false}) {
        SCOPED_TRACE(mother ? "mother" : "baby");
        start(mother ? hair_saloon_mummy_new::scene() : HairSalon::scene());
        SalonLayer* s = running<SalonLayer>();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->hairPainter().usesLocksSheet());
        int n = 0;
        for (HairSet* set : s->hair().sets())
            for (size_t i = 0; i < set->count(); ++i, ++n) {
                const int state = std::array<int, 3>{kStraightHair, kCurlHair, kSoftCurlHair}[n % 3];
                set->hair[i]->setTexture(n % 2 ? flutterPicture(state) : strandPicture(state));
                set->hair[i]->setColor(n % 4 ? kHairTint : eng::Color3B{120, 40, 160});
            }
        const gfxtest::Frame sheet = draw();
        const unsigned sheetCalls = renderer_.drawCalls();
        s->hairPainter().setUseLocksSheet(false);
        const gfxtest::Frame own = draw();
        const unsigned ownCalls = renderer_.drawCalls();
        s->hairPainter().setUseLocksSheet(true);

        ASSERT_EQ(sheet.px.size(), own.px.size());
        int worst = 0;
        size_t differing = 0;
        for (size_t i = 0; i < own.px.size(); ++i) {
            const int d = std::abs(int(sheet.px[i]) - int(own.px[i]));
            worst = std::max(worst, d);
            differing += d > 1;
        }
        EXPECT_LE(worst, 2);
        EXPECT_EQ(differing, 0u);
        EXPECT_LT(sheetCalls * 2, ownCalls) << sheetCalls << " against " << ownCalls;
    }
}

// The baby's first lock sweeps over her whole forehead: with every strand
// blown away or hidden, her fringe still covers it, level just over the
// eyes, and her brows are drawn over it.
TEST_F(HairDrawingTest, TheBabysFringeCoversHerForeheadUnderHerBrows) {
    start(HairSalon::scene());
    SalonLayer* s = running<SalonLayer>();
    ASSERT_NE(s, nullptr);
    for (HairSet* set : s->hair().sets())
        for (size_t i = 0; i < set->count(); ++i) set->hair[i]->setVisible(false);
    const gfxtest::Frame bare = draw();
    const eng::Vec2 brows = s->eyebrowsSprite()->getPosition();
    // between the brows, and above each eye just over them, as the first lock covered it
    for (eng::Vec2 p : {eng::Vec2(brows.x, 440), eng::Vec2(s->character().eyeballs[0].position.x, 470),
                        eng::Vec2(s->character().eyeballs[1].position.x, 472)}) {
        const gfxtest::RGBA c = bare.at(p.x, p.y);
        EXPECT_LE(distance(c, {kHairTint.r, kHairTint.g, kHairTint.b, 255}), 45)
            << "skin at " << p.x << "," << p.y << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    // the brows show over the fringe: hiding them changes their pixels
    s->eyebrowsSprite()->setVisible(false);
    const gfxtest::Frame noBrows = draw();
    int changed = 0;
    for (float x = brows.x - 70; x <= brows.x + 70; x += 2)
        for (float y = brows.y; y <= brows.y + 30; y += 2) changed += distance(bare.at(x, y), noBrows.at(x, y)) > 30;
    EXPECT_GT(changed, 40);
}

}  // namespace
