// Positions and bounding boxes of layers, scenes and menus in the design space.
#include "engine/scene/Menu.h"
#include "test_core_support.h"

using namespace eng;

namespace {

// The tolerance absorbs float rounding, which scaling and rotation bring in even where the
// expected values are whole numbers.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

}  // namespace

TEST(Geometry, ScenesLayersAndMenusCoverTheScreen) {
    Director::instance().reset();
    RefPtr<Scene> s(Scene::create());
    RefPtr<Layer> l(Layer::create());
    RefPtr<Menu> m(Menu::create());
    // The casts give the list a single element type; without them the three different pointer
    // types would not form one.
    for (Node* n : {static_cast<Node*>(s.get()), static_cast<Node*>(l.get()), static_cast<Node*>(m.get())}) {
        EXPECT_EQ(n->getContentSize(), Size(1024, 768));
        EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
    }
    EXPECT_EQ(s->getPosition(), Vec2(0, 0));
    EXPECT_EQ(l->getPosition(), Vec2(0, 0));
    // The anchor is ignored for positioning, so the position names the bottom-left corner. With
    // the menu at (512, 384), an item at (0, 0) shows in the middle of the screen, while scenes
    // and layers start at the screen's corner.
    EXPECT_EQ(m->getPosition(), Vec2(512, 384));
    expectRect(l->boundingBox(), 0, 0, 1024, 768);
}

TEST(Geometry, MenuItemsSitRelativeToTheMenu) {
    // World position of an item's own origin for a menu moved and scaled.
    struct Case {
        Vec2 menuPos;
        float sx, sy;
        Vec2 itemPos;
        Vec2 world;
    } cases[] = {
        {{512, 384}, 1, 1, {0, 0}, {512, 384}},
        {{915, 710}, 0.85f, 1, {0, 0}, {991.8f, 710}},  // 915 + (0 − 512) · 0.85 + 512
        {{915, 710}, 0.85f, 1, {100, -20}, {1076.8f, 690}},
        {{165, 710}, 0.5f, 0.5f, {10, 10}, {426, 907}},
        {{0, 0}, 1, 1, {0, 0}, {0, 0}},
    };
    // Scale works about the menu's centre on both axes. In the fourth case x = 165 + (10 − 512) ·
    // 0.5 + 512 = 426 and y = 710 + (10 − 384) · 0.5 + 384 = 907.
    for (const Case& c : cases) {
        RefPtr<Menu> m(Menu::create());
        m->setPosition(c.menuPos);
        m->setScale(c.sx, c.sy);
        Node* item = Node::create();
        item->setPosition(c.itemPos);
        m->addChild(item);
        Vec2 w = item->convertToWorldSpace(Vec2(0, 0));
        EXPECT_NEAR(w.x, c.world.x, 1e-3) << c.menuPos.x << " scale " << c.sx;
        EXPECT_NEAR(w.y, c.world.y, 1e-3) << c.menuPos.y << " scale " << c.sy;
        // Converting back must give the item's origin again, which holds the two conversions to
        // being inverses of each other under scale.
        Vec2 back = item->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, 0, 1e-3);
        EXPECT_NEAR(back.y, 0, 1e-3);
    }
}

TEST(Geometry, BoundingBoxes) {
    struct Case {
        const char* name;
        Size size;
        Vec2 anchor, pos;
        float sx, sy, rot;
        bool ignoreAnchor;
        Rect box;
    } cases[] = {
        {"centred picture", {100, 50}, {0.5f, 0.5f}, {200, 100}, 1, 1, 0, false, {150, 75, 100, 50}},
        {"scaled", {100, 50}, {0.5f, 0.5f}, {200, 100}, 2, 0.5f, 0, false, {100, 87.5f, 200, 25}},
        {"turned a quarter", {100, 50}, {0.5f, 0.5f}, {200, 100}, 1, 1, 90, false, {175, 50, 50, 100}},
        {"mirrored by scale", {100, 50}, {0, 0}, {10, 10}, -1, 1, 0, false, {-90, 10, 100, 50}},
        {"layer at half scale", {1024, 768}, {0.5f, 0.5f}, {0, 0}, 0.5f, 0.5f, 0, true, {256, 192, 512, 384}},
        {"layer moved", {1024, 768}, {0.5f, 0.5f}, {-100, 50}, 1, 1, 0, true, {-100, 50, 1024, 768}},
        {"turned 45", {100, 100}, {0.5f, 0.5f}, {0, 0}, 1, 1, 45, false, {-70.7107f, -70.7107f, 141.4214f, 141.4214f}},
    };
    // Scale and rotation pivot on the anchor point even where positioning ignores it: the
    // half-size layer shrinks towards its centre, so its corner moves from (0, 0) to (256, 192).
    // Mirroring about a left-hand anchor at x = 10 puts the box at 10 − 100 = −90, with its width
    // still positive. At 45° a square of 100 needs a box of 100 · √2 ≈ 141.42.
    for (const Case& c : cases) {
        RefPtr<Node> n(Node::create());
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.pos);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        SCOPED_TRACE(c.name);
        expectRect(n->boundingBox(), c.box.origin.x, c.box.origin.y, c.box.size.width, c.box.size.height);
        // Hiding a node must not change its box, so the same numbers are expected again.
        n->setVisible(false);
        expectRect(n->boundingBox(), c.box.origin.x, c.box.origin.y, c.box.size.width, c.box.size.height);
    }
}

TEST(Geometry, PositiveRotationTurnsClockwise) {
    RefPtr<Node> parent(Node::create());
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(Vec2(0, 10));  // straight up from the parent's origin
    parent->addChild(child);
    // A quarter turn takes (x, y) to (y, −x), so (0, 10) becomes (10, 0). A counter-clockwise turn
    // would give (−10, 0).
    Vec2 w = child->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(w.x, 10, 1e-4) << "up turns to the right";
    EXPECT_NEAR(w.y, 0, 1e-4);
}

TEST(Geometry, WindowPixelsMapToTheStretchedDesignSpace) {
    Director& d = Director::instance();
    struct Case {
        int w, h;
        Vec2 pixel;   // origin top-left, y down
        Vec2 design;  // origin bottom-left, y up
        Rect designRect, pixelRect;
    } cases[] = {
        {1024, 768, {0, 0}, {0, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {1024, 768, {100, 700}, {100, 68}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {2048, 768, {1024, 384}, {512, 384}, {100, 100, 200, 50}, {200, 100, 400, 50}},  // aspect not kept
        {800, 600, {400, 150}, {512, 576}, {512, 384, 512, 384}, {400, 300, 400, 300}},
    };
    for (const Case& c : cases) {
        d.setFramePixels(c.w, c.h);
        // Each axis is scaled on its own and y is flipped. In an 800 × 600 window the pixel (400,
        // 150) gives x = 400 · 1.28 = 512 and y = 768 − 150 · 1.28 = 576.
        Vec2 p = d.convertToGL(c.pixel);
        EXPECT_NEAR(p.x, c.design.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(p.y, c.design.y, 1e-3) << c.w << "x" << c.h;
        // Unlike the point conversion, this one only scales and keeps the origin at the bottom: at
        // 1024 × 768 a rectangle at y = 20 stays at 20.
        Rect r = d.designToPixels(c.designRect);
        EXPECT_NEAR(r.origin.x, c.pixelRect.origin.x, 1e-3);
        EXPECT_NEAR(r.origin.y, c.pixelRect.origin.y, 1e-3);
        EXPECT_NEAR(r.size.width, c.pixelRect.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.pixelRect.size.height, 1e-3);
    }
    // The director is shared by all tests in the program, so the frame size must go back to the
    // design size or later tests would inherit 800 × 600.
    d.setFramePixels(1024, 768);
}

TEST(Geometry, ACollapsedNodeContainsNoPoint) {
    auto* n = eng::Node::create();
    n->setContentSize(eng::Size(100, 100));
    n->setPosition(50, 50);
    n->setScale(0);
    // Scale 0 has no inverse, so a local point can't be computed in the usual way. The result must
    // lie outside the node's box, or a collapsed node would seem to be hit. Back at scale 1 the
    // same world point is inside.
    eng::Vec2 local = n->convertToNodeSpace(eng::Vec2(50, 50));
    EXPECT_FALSE(eng::Rect(0, 0, 100, 100).containsPoint(local));
    n->setScale(1);
    EXPECT_TRUE(eng::Rect(0, 0, 100, 100).containsPoint(n->convertToNodeSpace(eng::Vec2(50, 50))));
    // No RefPtr holds this node, so draining the pool here releases it within the test.
    eng::ReleasePool::instance().drain();
}
