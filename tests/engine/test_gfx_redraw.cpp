// Frames at rest: a frame whose picture would be the one on the screen is
// not drawn, while the clock, timers and actions go on; anything that changes
// the picture (a node's state, an action, a timer, a touch, a painted render
// texture, a new picture, a screenshot's request) is drawn, in full.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "test_gfx_support.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A layer that turns its picture blue when touched.
class TouchLayer : public Layer {
public:
    static TouchLayer* create() {
        auto* l = new TouchLayer();
        l->init();
        l->autorelease();
        return l;
    }
    void onTouchesBegan(const std::vector<Touch*>&) override {
        if (picture) picture->setColor(Color3B(0, 0, 255));
    }
    Sprite* picture = nullptr;
};

class Redraw : public gfxtest::GfxTest {
public:
    void SetUp() override {
        GfxTest::SetUp();
        scene = Scene::create();
        layer = TouchLayer::create();
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        picture = Sprite::create("white.png");
        picture->setPosition(300, 300);
        picture->setScale(8);
        layer->addChild(picture);
        layer->picture = picture;
        Sprite* corner = Sprite::create("red.png");  // over the picture's corner
        corner->setPosition(340, 340);
        layer->addChild(corner);
        paint = RenderTexture::create(64, 64);
        paint->setPosition(800, 500);
        layer->addChild(paint);
        Director::instance().runWithScene(scene);
    }
    void TearDown() override {
        Director::instance().reset();
        GfxTest::TearDown();
    }
    // Runs n frames; how many of them were drawn.
    unsigned frames(int n) {
        Director& d = Director::instance();
        const unsigned before = d.getDrawnFrameCount();
        for (int i = 0; i < n; ++i) d.mainLoop(kDt);
        return d.getDrawnFrameCount() - before;
    }
    gfxtest::Frame pixels() { return gfxtest::Frame{gfxtest::context()->readPixels(0, 0, gfxtest::kPixelsW, gfxtest::kPixelsH)}; }

    Scene* scene = nullptr;
    TouchLayer* layer = nullptr;
    Sprite* picture = nullptr;
    RenderTexture* paint = nullptr;
};

TEST_F(Redraw, AtRestNothingIsDrawnButTimeGoesOn) {
    EXPECT_EQ(frames(1), 1u);  // the first frame of a scene
    bool fired = false;
    layer->scheduleOnce("later", [&](float) { fired = true; }, 0.5f);
    const double start = Director::instance().getTotalTime();
    EXPECT_EQ(frames(60), 0u);
    EXPECT_TRUE(fired);  // a timer that changes nothing still fires on time
    EXPECT_NEAR(Director::instance().getTotalTime() - start, 1.0, 1e-4);
    // What the screen holds is still the whole picture.
    EXPECT_TRUE(gfxtest::near(pixels().at(300, 300), {255, 255, 255, 255}));
}

TEST_F(Redraw, EachKindOfChangeIsDrawnOnceThenRestsAgain) {
    struct Case {
        const char* name;
        std::function<void(Redraw&)> change;
        unsigned fewest, most;  // frames drawn of the next twenty
    };
    const Case cases[] = {
        {"moved", [](Redraw& t) { t.picture->setPosition(310, 300); }, 1, 1},
        {"hidden", [](Redraw& t) { t.picture->setVisible(false); }, 1, 1},
        {"faded", [](Redraw& t) { t.picture->setOpacity(100); }, 1, 1},
        {"tinted", [](Redraw& t) { t.picture->setColor(Color3B(255, 0, 0)); }, 1, 1},
        {"put in front of what covered it", [](Redraw& t) { t.picture->setLocalZOrder(5); }, 1, 1},
        // The same quads, another picture: a texture made in place of one
        // freed may even get the same GL name.
        {"another picture of the same size",
         [](Redraw& t) {
             Image img;
             img.width = img.height = 16;
             img.rgba.assign(16 * 16 * 4, 255);
             for (size_t i = 1; i < img.rgba.size(); i += 4) img.rgba[i] = 0;  // magenta
             t.picture->setTexture(Texture::createWithImage(std::move(img)));
         },
         1, 1},
        {"a child added", [](Redraw& t) { t.layer->addChild(Sprite::create("red.png")); }, 1, 1},
        {"the window resized", [](Redraw&) { Director::instance().setFramePixels(256, 192); }, 1, 1},
        {"painted into a render texture",
         [](Redraw& t) {
             t.paint->beginWithClear(0, 1, 0, 1);
             t.paint->end();
         },
         1, 1},
        {"a full frame asked for (a screenshot)", [](Redraw&) { Director::instance().requestFullFrame(); }, 1, 1},
        {"a touch that changes a colour",
         [](Redraw&) {
             Director::instance().handleTouch(TouchPhase::Began, 0, Vec2(300, 300));
             Director::instance().handleTouch(TouchPhase::Ended, 0, Vec2(300, 300));
         },
         1, 1},
        // A quarter of a second of movement: every frame of it, then rest.
        {"an action", [](Redraw& t) { t.picture->runAction(MoveBy::create(0.25f, Vec2(60, 0))); }, 13, 16},
        {"a timer that moves the picture",
         [](Redraw& t) { t.layer->scheduleOnce("move", [p = t.picture](float) { p->setPosition(50, 50); }, 0.05f); },
         1, 1},
        {"nothing at all", [](Redraw&) {}, 0, 0},
        {"set to what it was", [](Redraw& t) { t.picture->setPosition(t.picture->getPosition()); }, 0, 0},
        {"a touch on nothing that reacts",
         [](Redraw& t) {
             t.layer->picture = nullptr;
             Director::instance().handleTouch(TouchPhase::Began, 0, Vec2(10, 10));
             Director::instance().handleTouch(TouchPhase::Ended, 0, Vec2(10, 10));
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        frames(2);
        ASSERT_EQ(frames(5), 0u);
        c.change(*this);
        const unsigned drawn = frames(20);
        EXPECT_GE(drawn, c.fewest);
        EXPECT_LE(drawn, c.most);
        EXPECT_EQ(frames(30), 0u) << "drawn again with nothing changing";
        Director::instance().setFramePixels(gfxtest::kPixelsW, gfxtest::kPixelsH);
    }
}

TEST_F(Redraw, AChangeIsDrawnInFullNotOnlyWhereItHappened) {
    Sprite* other = Sprite::create("red.png");
    other->setPosition(700, 200);
    other->setScale(8);
    layer->addChild(other);
    frames(3);
    picture->setColor(Color3B(0, 255, 0));
    EXPECT_EQ(frames(1), 1u);
    const gfxtest::Frame f = pixels();
    EXPECT_TRUE(gfxtest::near(f.at(300, 300), {0, 255, 0, 255}));
    EXPECT_TRUE(gfxtest::near(f.at(700, 200), {255, 0, 0, 255}));
}

}  // namespace
