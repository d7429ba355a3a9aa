// Frames at rest: a frame whose picture would be the one on the screen is
// not drawn, while the clock, timers and actions go on; anything that changes
// the picture (a node's state, an action, a timer, a touch, a painted render
// texture, a new picture, a screenshot's request) is drawn, in full. With
// partial redraws a changed frame is drawn again only where it changed, into
// a kept copy that is then shown: the same pixels as a whole frame.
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

// A node that draws its children only inside a rectangle of the screen.
class ClipNode : public Node {
public:
    static ClipNode* create(const Rect& r) {
        auto* n = new ClipNode();
        n->clip = r;
        n->autorelease();
        return n;
    }
    void visit(Renderer& r, const AffineTransform& parentToWorld) override {
        if (!isVisible()) return;
        r.pushScissor(clip);
        Node::visit(r, parentToWorld);
        r.popScissor();
    }
    Rect clip;
};

class PartialRedraw : public Redraw {
public:
    void SetUp() override {
        Redraw::SetUp();
        renderer.setPartialRedraw(true);
        // Overlaps of every kind: translucent over opaque, rotated, tinted,
        // a colour layer, a clipped group, the same picture in many places.
        LayerColor* wash = LayerColor::create(Color4B{40, 80, 120, 160}, 300, 200);
        wash->setPosition(500, 100);
        layer->addChild(wash, -1);
        half = Sprite::create("half.png");
        half->setPosition(320, 320);
        half->setScale(6);
        half->setRotation(30);
        layer->addChild(half, 2);
        dots.clear();
        ClipNode* clip = ClipNode::create(Rect(600, 400, 200, 150));
        layer->addChild(clip, 3);
        clipped = Sprite::create("quadrants.png");
        clipped->setPosition(620, 420);
        clipped->setScale(10);
        clip->addChild(clipped);
        for (int i = 0; i < 6; ++i) {
            Sprite* dot = Sprite::create("red.png");
            dot->setPosition(100 + 60 * i, 650);
            dot->setScale(2);
            dot->setOpacity(static_cast<uint8_t>(80 + 30 * i));
            layer->addChild(dot, 1);
            dots.push_back(dot);
        }
    }
    // The screen after a drawn frame against the same frame drawn whole,
    // straight onto the screen.
    void expectSameAsWhole(const char* what) {
        const std::vector<uint8_t> partial = pixels().px;
        Director::instance().drawScene();
        const std::vector<uint8_t> whole = pixels().px;
        ASSERT_EQ(partial.size(), whole.size());
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < whole.size(); ++i)
            if (partial[i] != whole[i] && differing++ == 0) first = i / 4;
        EXPECT_EQ(differing, 0u) << what << ": first at pixel (" << first % gfxtest::kPixelsW << ", "
                                 << first / gfxtest::kPixelsW << ") from the top left";
    }
    Sprite* half = nullptr;
    Sprite* clipped = nullptr;
    std::vector<Sprite*> dots;
};

TEST_F(PartialRedraw, AChangedFrameIsTheWholeFramePixelForPixel) {
    struct Case {
        const char* name;
        std::function<void(PartialRedraw&)> change;
        bool small;  // only a part of the screen is drawn again
    };
    const Case cases[] = {
        {"moved under a translucent picture", [](PartialRedraw& t) { t.picture->setPosition(330, 310); }, true},
        {"turned", [](PartialRedraw& t) { t.half->setRotation(47); }, true},
        {"faded", [](PartialRedraw& t) { t.dots[2]->setOpacity(30); }, true},
        {"hidden", [](PartialRedraw& t) { t.half->setVisible(false); }, true},
        {"removed", [](PartialRedraw& t) { t.dots[4]->removeFromParent(); }, true},
        {"added over others", [](PartialRedraw& t) {
             Sprite* s = Sprite::create("half.png");
             s->setPosition(310, 330);
             s->setScale(3);
             t.layer->addChild(s, 4);
         }, true},
        {"put behind", [](PartialRedraw& t) { t.half->setLocalZOrder(-2); }, true},
        {"moved inside the clip and out of it", [](PartialRedraw& t) { t.clipped->setPosition(790, 540); }, true},
        {"two far apart at once",
         [](PartialRedraw& t) {
             t.dots[0]->setPosition(110, 640);
             t.clipped->setColor(Color3B(0, 255, 0));
         },
         true},
        {"the colour layer moved", [](PartialRedraw& t) { t.layer->getChildren()[0]->setPositionX(-1); }, false},
        {"everything moved", [](PartialRedraw& t) { t.layer->setPosition(5, 3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        frames(3);
        c.change(*this);
        ASSERT_EQ(frames(1), 1u);
        const double redrawn = renderer.lastFramePixelsRedrawn();
        expectSameAsWhole(c.name);
        if (c.small) {
            EXPECT_LT(redrawn, 0.25 * gfxtest::kPixelsW * gfxtest::kPixelsH);
        }
        // Drawn once more after a whole frame, then at rest.
        EXPECT_LE(frames(2), 1u);
        EXPECT_EQ(frames(10), 0u);
    }
}

TEST_F(PartialRedraw, ManyChangedFramesInARowStayTrue) {
    frames(2);
    // A picture that moves and turns for half a second, dots that come and
    // go: every frame drawn where it changed, over the last one's copy.
    half->runAction(MoveBy::create(0.5f, Vec2(200, -120)));
    half->runAction(RotateBy::create(0.5f, 90));
    for (int i = 0; i < 30; ++i) {
        if (i % 5 == 0) dots[static_cast<size_t>(i / 5)]->setVisible(i % 10 != 0);
        frames(1);
    }
    EXPECT_LT(renderer.lastFramePixelsRedrawn(), 0.5 * gfxtest::kPixelsW * gfxtest::kPixelsH);
    expectSameAsWhole("after 30 frames");
}

TEST_F(PartialRedraw, WholeFramesWhereTheCopyCannotBeTrusted) {
    frames(2);
    struct Case {
        const char* name;
        std::function<void(PartialRedraw&)> change;
    };
    const Case cases[] = {
        {"a full frame asked for", [](PartialRedraw&) { Director::instance().requestFullFrame(); }},
        {"painted into a render texture",
         [](PartialRedraw& t) {
             t.paint->beginWithClear(0, 1, 0, 1);
             t.paint->end();
         }},
        {"the window resized", [](PartialRedraw&) { Director::instance().setFramePixels(256, 192); }},
        {"drawn straight onto the screen", [](PartialRedraw& t) {
             Director::instance().drawScene();
             t.dots[1]->setPosition(10, 10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frames(2);
        c.change(*this);
        ASSERT_EQ(frames(1), 1u);
        EXPECT_EQ(renderer.lastFramePixelsRedrawn(),
                  static_cast<double>(Director::instance().getFramePixelsW()) * Director::instance().getFramePixelsH());
        Director::instance().setFramePixels(gfxtest::kPixelsW, gfxtest::kPixelsH);
    }
    frames(2);
    dots[3]->setPosition(400, 600);
    ASSERT_EQ(frames(1), 1u);
    expectSameAsWhole("after the whole frames");
}

}  // namespace
