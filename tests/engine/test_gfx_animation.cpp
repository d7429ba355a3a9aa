// Frame animations: frames in turn at their delay, the original restored on
// request, missing frames.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Sprite.h"
#include "test_gfx_support.h"

using namespace eng;

// Drives animations by hand: the tests start an action on a sprite, feed it time steps and read
// back the file name, texture and size the sprite then shows. The first step after
// startWithTarget() counts as time zero whatever its dt, so most tests spend a step(0) before the
// step that matters. Log lines and draw calls are checked as well, where a frame's picture is
// missing.
class FrameAnimationTest : public gfxtest::GfxTest {};

// Ten steps give elapsed times of 0, 0.035, 0.07, then 0.105 (white), 0.21 (half) and at last
// 0.315, the first past the 0.3 s total, so just the final step reports done. The times stay off
// the exact frame borders, where float rounding could pick either frame.
TEST_F(FrameAnimationTest, ShowsEachFrameForItsDelay) {
    Sprite* s = Sprite::create("quadrants.png");
    Animation* anim = Animation::create({"red.png", "white.png", "half.png"}, 0.1f);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.3f);
    Animate* a = Animate::create(anim);
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->duration(), 0.3f);
    a->startWithTarget(s);
    struct Step {
        float dt;
        const char* file;
        bool done;
    };
    // The first step adds no time; then 0.035 s at a time (frames change at 0.1 and 0.2).
    const Step steps[] = {{0.035f, "red.png", false},   {0.035f, "red.png", false},  {0.035f, "red.png", false},
                          {0.035f, "white.png", false}, {0.035f, "white.png", false}, {0.035f, "white.png", false},
                          {0.035f, "half.png", false},  {0.035f, "half.png", false},  {0.035f, "half.png", false},
                          {0.035f, "half.png", true}};
    for (const Step& st : steps) {
        a->step(st.dt);
        EXPECT_EQ(s->getFileName(), st.file) << a->elapsed();
        EXPECT_EQ(a->isDone(), st.done) << a->elapsed();
    }
    EXPECT_EQ(s->getTexture(), TextureCache::instance().getTextureForKey("half.png"));
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
    a->stop();
    EXPECT_EQ(s->getFileName(), "half.png");  // the last frame stays
}

TEST_F(FrameAnimationTest, RestoresTheOriginalFrameWhenAsked) {
    for (bool restore : {false, true}) {
        Sprite* s = Sprite::create("quadrants.png");
        Animation* anim = Animation::create({"red.png", "white.png"}, 0.1f);
        anim->setRestoreOriginalFrame(restore);
        Animate* a = Animate::create(anim);
        a->startWithTarget(s);
        a->step(0);
        // Lands at 0.15 s of 0.2, inside the second frame, so stop() below meets an unfinished
        // animation.
        a->step(0.15f);
        EXPECT_EQ(s->getFileName(), "white.png");
        a->stop();  // stopped midway
        EXPECT_EQ(s->getFileName(), restore ? "quadrants.png" : "white.png");
        // The size has to come back together with the picture, or the sprite would keep the 16 x
        // 16 of the last frame.
        EXPECT_EQ(s->getContentSize(), restore ? Size(32, 32) : Size(16, 16));
    }
}

TEST_F(FrameAnimationTest, MissingFramesShowNothingButKeepTheirNames) {
    // Empties the log, so the count below holds just what building the animation writes for the
    // missing file.
    takeLogLines();
    Animation* anim = Animation::create({"red.png", "no_such_frame.png"}, 0.1f);
    EXPECT_EQ(takeLogLines().size(), 1u);
    Sprite* s = Sprite::create("red.png");
    Animate* a = Animate::create(anim);
    a->startWithTarget(s);
    a->step(0);
    a->step(0.15f);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    // The name survives in the dump although the texture is null, so a missing picture can still
    // be identified there.
    EXPECT_NE(s->dumpJson().find("\"tex\":\"no_such_frame.png\""), std::string::npos);
    s->setPosition(512, 384);
    drawFrame(s);  // draws nothing, does not crash
    EXPECT_EQ(renderer.drawCalls(), 0u);
}

TEST_F(FrameAnimationTest, EmptyAnimationsAreRefused) {
    // An action with no frames is never built; callers get null and must check it before starting.
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
}

TEST_F(FrameAnimationTest, RepeatsForeverInsideARepeat) {
    Sprite* s = Sprite::create("quadrants.png");
    Animate* a = Animate::create(Animation::create({"red.png", "white.png"}, 0.1f));
    RepeatForever* rep = RepeatForever::create(a);
    ASSERT_NE(rep, nullptr);
    rep->startWithTarget(s);
    // Uses up the step that adds no time, so each 0.07 s below counts in full. The third one
    // reaches 0.21, past the 0.2 s round, and shows red again.
    rep->step(0);
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        rep->step(0.07f);
        seen.push_back(s->getFileName());
    }
    // 0.07 s steps: elapsed 0.07, 0.14, then the round ends and starts again.
    const std::vector<std::string> want = {"red.png", "white.png", "red.png", "red.png",
                                           "white.png", "red.png", "red.png", "white.png"};
    EXPECT_EQ(seen, want);
}
