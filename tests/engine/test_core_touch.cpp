// Touch dispatch: menus claim and swallow touches on their items, layers all
// get the rest in the order they enabled touches, layers with touches off get
// nothing, and the back key reaches every keypad layer.
#include <functional>

#include "engine/scene/Menu.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/Transition.h"
#include "test_core_support.h"

using namespace eng;
using coretest::frames;
using coretest::RecordingLayer;

namespace {

// The log is the one record shared by item callbacks and recording layers, so its order shows who
// got a touch and when. Items and layers keep a pointer to it or to the fixture, and it outlives
// them: TearDown resets the director and drains the pool before the fixture's members are
// destroyed.
class TouchTest : public coretest::StageTest {
protected:
    // A 100 × 60 item with no picture (the hit box is its content size).
    MenuItemSprite* makeItem(const std::string& name, Vec2 pos) {
        Node* pic = Node::create();
        pic->setContentSize(Size(100, 60));
        // The name is captured by value because the callback runs long after makeItem has
        // returned. It writes "play:fired" for an item named "play", a form no layer entry shares,
        // so one log can tell the two apart.
        auto* item = MenuItemSprite::create(pic, nullptr, [this, name](Node*) { log.push_back(name + ":fired"); });
        item->setPosition(pos);
        return item;
    }
    void touch(TouchPhase ph, Vec2 p, int id = 0) { Director::instance().handleTouch(ph, id, p); }
    // Down and up use the same id and point, with no frame stepped in between. Dispatch therefore
    // has to happen inside handleTouch itself for the log to be filled when tap returns.
    void tap(Vec2 p, int id = 0) {
        touch(TouchPhase::Began, p, id);
        touch(TouchPhase::Ended, p, id);
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(TouchTest, AMenuSwallowsTouchesThatBeginOnItsItems) {
    auto* layer = RecordingLayer::create(&log, "layer");
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    MenuItemSprite* item = makeItem("play", Vec2(0, 0));  // shows at the menu's position (512, 384)
    Menu* menu = Menu::create(item, nullptr);
    layer->addChild(menu);

    // The item is centred on (512, 384) and measures 100 × 60, so it covers x 462 to 562 and y 354
    // to 414. Both (520, 390) and (530, 395) lie inside.
    touch(TouchPhase::Began, Vec2(520, 390));
    EXPECT_TRUE(item->isSelected());
    touch(TouchPhase::Moved, Vec2(530, 395));
    touch(TouchPhase::Ended, Vec2(530, 395));
    EXPECT_EQ(log, std::vector<std::string>{"play:fired"}) << "no layer sees a claimed touch";
    EXPECT_FALSE(item->isSelected());

    log.clear();
    // Who owns a touch is settled when it begins. (100, 100) is off the item, so the layer keeps
    // this touch to its end although the finger later lifts right over the item.
    touch(TouchPhase::Began, Vec2(100, 100));
    touch(TouchPhase::Moved, Vec2(520, 390));  // moving onto the item later does not hand it to the menu
    touch(TouchPhase::Ended, Vec2(520, 390));
    EXPECT_EQ(log, (std::vector<std::string>{"layer:began:1", "layer:moved:1", "layer:ended:1"}));
}

TEST_F(TouchTest, AClaimedTouchEndingOffTheItemFiresNothingAndStaysSwallowed) {
    auto* layer = RecordingLayer::create(&log, "layer");
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    MenuItemSprite* item = makeItem("play", Vec2(0, 0));
    // The menu is a sibling of the layer here, not its child as in the test before, so swallowing
    // must not depend on the layer being the menu's ancestor.
    scene->addChild(Menu::create(item, nullptr));
    touch(TouchPhase::Began, Vec2(512, 384));
    touch(TouchPhase::Moved, Vec2(800, 700));
    EXPECT_FALSE(item->isSelected()) << "the selection follows the finger";
    touch(TouchPhase::Ended, Vec2(800, 700));
    // An empty log proves two things at once: the item did not fire, and the layer saw neither the
    // begin, the move nor the end of the claimed touch.
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, MenusThatCannotTakeTheTouchLetItThrough) {
    struct Case {
        const char* name;
        std::function<void(Node* parent, Menu*, MenuItemSprite*)> spoil;
    } cases[] = {
        {"menu invisible", [](Node*, Menu* m, MenuItemSprite*) { m->setVisible(false); }},
        {"ancestor invisible", [](Node* p, Menu*, MenuItemSprite*) { p->setVisible(false); }},
        {"menu disabled", [](Node*, Menu* m, MenuItemSprite*) { m->setEnabled(false); }},
        {"menu touches off", [](Node*, Menu* m, MenuItemSprite*) { m->setTouchEnabled(false); }},
        {"item invisible", [](Node*, Menu*, MenuItemSprite* i) { i->setVisible(false); }},
        {"item disabled", [](Node*, Menu*, MenuItemSprite* i) { i->setEnabled(false); }},
        {"item squashed to scale 0", [](Node*, Menu*, MenuItemSprite* i) { i->setScale(0); }},
        {"item moved away", [](Node*, Menu*, MenuItemSprite* i) { i->setPosition(Vec2(300, 0)); }},
    };
    // Every case builds a fresh stage, since spoiling one menu would otherwise carry over to the
    // next. The holder node exists so that a case can hide an ancestor of the menu without hiding
    // the layer that must receive the touch.
    for (const Case& c : cases) {
        Director::instance().reset();
        Scene* s = Scene::create();
        auto* layer = RecordingLayer::create(&log, "layer");
        layer->setTouchEnabled(true);
        s->addChild(layer);
        Node* holder = Node::create();
        s->addChild(holder);
        MenuItemSprite* item = makeItem("item", Vec2(0, 0));
        Menu* menu = Menu::create(item, nullptr);
        holder->addChild(menu);
        Director::instance().runWithScene(s);
        frames(1);
        // Spoiling happens after the frame has run, so the menu is already on stage and has to
        // notice the change by the time of the next touch. For instance, the item moved to (300,
        // 0) now shows at (812, 384) and covers x 762 to 862, which leaves the tap at 512 outside.
        c.spoil(holder, menu, item);
        log.clear();
        // The bottom-left corner of the screen too: a scale-0 item must not
        // turn into a hit box around the origin.
        tap(Vec2(512, 384));
        tap(Vec2(10, 10));
        EXPECT_EQ(log, (std::vector<std::string>{"layer:began:1", "layer:ended:1", "layer:began:1", "layer:ended:1"}))
            << c.name;
    }
}

TEST_F(TouchTest, ItemsAreHitInTheirOwnSpace) {
    // The menu example: a menu at (915, 710) with x scale 0.85 shows its
    // item at (0, 0) around x = 991.8. The item is 100 × 60, so scaled it
    // spans 85 points across.
    MenuItemSprite* item = makeItem("btn", Vec2(0, 0));
    // The menu scales about its own centre, not about its position. That shifts the item's centre
    // right by 512 · 0.15 = 76.8, from 915 to 991.8, which is why the last case, a tap on (915,
    // 710) itself, has to miss.
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2(915, 710));
    menu->setScaleX(0.85f);
    scene->addChild(menu);
    struct Case {
        Vec2 p;
        bool hit;
    } cases[] = {{{991.8f, 710}, true},   {{991.8f - 42, 735}, true}, {{991.8f + 43, 710}, false},
                 {{991.8f - 44, 710}, false}, {{991.8f, 741}, false},     {{915, 710}, false}};
    // The half width is 42.5, so 42 to the left hits while 43 to the right and 44 to the left
    // miss. The y scale stays 1, so the half height is 30: y = 735 hits and 741 misses.
    for (const Case& c : cases) {
        // No layer is on this stage, so a non-empty log can only mean that the item fired.
        log.clear();
        tap(c.p);
        EXPECT_EQ(!log.empty(), c.hit) << c.p.x << "," << c.p.y;
    }
    // Rotated by 90°: the item now stands 60 wide and 85 tall (the x scale
    // applies before the turn).
    menu->setRotation(90);
    // (50, 30) is the middle of the 100 × 60 box in the item's own space. The turn goes about the
    // menu's centre and carries the item far away, to about (1043, 1529), so the taps are placed
    // relative to the converted point. That point is outside the 1024 × 768 screen, yet touches
    // there still count.
    Vec2 centre = item->convertToWorldSpace(Vec2(50, 30));
    struct Rot {
        Vec2 offset;
        bool hit;
    } rot[] = {{{0, 0}, true}, {{28, 0}, true}, {{0, 40}, true}, {{35, 0}, false}, {{0, 45}, false}};
    // After the turn the half width is 30 and the half height 42.5. Offsets of 28 across and 40 up
    // are inside, 35 and 45 are outside; a hit test that ignored the rotation would accept 35
    // across.
    for (const Rot& r : rot) {
        log.clear();
        tap(centre + r.offset);
        EXPECT_EQ(!log.empty(), r.hit) << r.offset.x << "," << r.offset.y;
    }
}

TEST_F(TouchTest, TheTopmostItemWins) {
    MenuItemSprite* low = makeItem("low", Vec2(0, 0));
    MenuItemSprite* high = makeItem("high", Vec2(20, 0));
    Menu* menu = Menu::create(low, high, nullptr);
    scene->addChild(menu);
    // The items cover x 462 to 562 and 482 to 582, so 530 lies in both. With equal z order the one
    // added later wins.
    tap(Vec2(530, 384));
    EXPECT_EQ(log, std::vector<std::string>{"high:fired"});
    log.clear();
    // A higher z order puts the first item on top, so the same tap must now find it. Hit order
    // follows the current child order, not the order of creation.
    menu->reorderChild(low, 5);
    tap(Vec2(530, 384));
    EXPECT_EQ(log, std::vector<std::string>{"low:fired"});
}

TEST_F(TouchTest, LayersAllReceiveInTheOrderTheyEnabledTouches) {
    auto* a = RecordingLayer::create(&log, "a");
    auto* b = RecordingLayer::create(&log, "b");
    auto* off = RecordingLayer::create(&log, "off");
    auto* c = RecordingLayer::create(&log, "c");
    // b is enabled before a but added to the scene after it, and both are still off stage at this
    // point. The expected order b, a shows that enabling decides and adding does not.
    b->setTouchEnabled(true);
    a->setTouchEnabled(true);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(off);
    scene->addChild(c);
    c->setTouchEnabled(true);  // while on stage: last in line
    touch(TouchPhase::Began, Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"b:began:1", "a:began:1", "c:began:1"}));
    log.clear();
    // The touch that began above is still down. Switching b off and on costs it its place in the
    // line, but it goes on receiving the moves of that touch.
    b->setTouchEnabled(false);
    b->setTouchEnabled(true);  // switched back on: now after c
    touch(TouchPhase::Moved, Vec2(2, 2));
    touch(TouchPhase::Cancelled, Vec2(2, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"a:moved:1", "c:moved:1", "b:moved:1", "a:cancelled:1", "c:cancelled:1",
                                             "b:cancelled:1"}));
}

TEST_F(TouchTest, TouchLocationsAndLayersOffStage) {
    struct Where : Layer {
        // The touch is copied rather than its pointer kept, so the values can be compared after
        // the dispatch is over.
        void onTouchesMoved(const std::vector<Touch*>& t) override { seen = *t[0]; }
        Touch seen;
    };
    auto* w = new Where();
    w->init();
    w->autorelease();
    w->setTouchEnabled(true);
    scene->addChild(w);
    touch(TouchPhase::Began, Vec2(10, 20), 7);
    touch(TouchPhase::Moved, Vec2(15, 25), 7);
    touch(TouchPhase::Moved, Vec2(30, 45), 7);
    EXPECT_EQ(w->seen.id, 7);
    // The start stays at the point of the first contact, while the previous location advances with
    // each move. Two moves are needed to tell them apart: after only one, both would be (10, 20).
    EXPECT_EQ(w->seen.startLocation, Vec2(10, 20));
    EXPECT_EQ(w->seen.previousLocation, Vec2(15, 25));
    EXPECT_EQ(w->seen.location, Vec2(30, 45));
    touch(TouchPhase::Ended, Vec2(30, 45), 7);
    EXPECT_EQ(Director::instance().getTouchDispatcher().activeTouches(), 0u);

    // A move or end for a finger that never went down is ignored.
    touch(TouchPhase::Moved, Vec2(1, 1), 9);
    // The recorded copy still holds the last move of finger 7, which shows that the stray move of
    // finger 9 was not delivered.
    EXPECT_EQ(w->seen.location, Vec2(30, 45));

    // Off stage, a touch-enabled layer gets nothing.
    auto* away = RecordingLayer::create(&log, "away");
    away->setTouchEnabled(true);
    // The layer w is still on stage, but it overrides only the move handler and never writes to
    // the log. An entry could therefore come only from the layer that was not added.
    touch(TouchPhase::Began, Vec2(1, 1));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, AMenuCallbackMayRemoveItsOwnMenu) {
    auto* layer = RecordingLayer::create(&log, "layer");
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    // The menu is created empty because the item's callback captures its pointer, which has to
    // exist before the item is made.
    Menu* menu = Menu::create();
    Node* pic = Node::create();
    pic->setContentSize(Size(100, 60));
    auto* item = MenuItemSprite::create(pic, nullptr, [menu](Node*) { menu->removeFromParent(); });
    menu->addChild(item);
    scene->addChild(menu);
    tap(Vec2(512, 384));
    // The one child left is the layer. The menu is removed while its own touch end is being
    // handled, so the dispatcher and the item must survive the callback that detaches them. The
    // log stays empty because that touch was claimed from its beginning.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_TRUE(log.empty());
    tap(Vec2(512, 384));
    EXPECT_EQ(log, (std::vector<std::string>{"layer:began:1", "layer:ended:1"}));
}

TEST_F(TouchTest, DisablingAMenuMidTouchDoesNotWedgeIt) {
    MenuItemSprite* item = makeItem("btn", Vec2(0, 0));
    Menu* menu = Menu::create(item, nullptr);
    scene->addChild(menu);
    touch(TouchPhase::Began, Vec2(512, 384));
    // The menu has claimed this touch and loses it before the end arrives, so the item must not
    // fire. The tap after switching touches back on shows that no half-finished touch is left to
    // block a new claim.
    menu->setTouchEnabled(false);
    touch(TouchPhase::Ended, Vec2(512, 384));
    EXPECT_TRUE(log.empty());
    menu->setTouchEnabled(true);
    tap(Vec2(512, 384));
    EXPECT_EQ(log, std::vector<std::string>{"btn:fired"});
}

TEST_F(TouchTest, BackKeyGoesToEveryKeypadLayerAlsoDuringATransition) {
    auto* a = RecordingLayer::create(&log, "a");
    auto* b = RecordingLayer::create(&log, "b");
    auto* c = RecordingLayer::create(&log, "c");
    a->setKeypadEnabled(true);
    // b takes touches but no keys. It is missing from the back key results, and it is the layer
    // that would record the tap during the transition if that were let through.
    b->setTouchEnabled(true);
    c->setKeypadEnabled(true);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    Director::instance().handleBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"a:back", "c:back"}));

    log.clear();
    Scene* next = Scene::create();
    Director::instance().replaceScene(TransitionScene::create(1.0f, next));
    // The replacement takes effect with the next frame. One frame is 1/60 s of a transition
    // lasting one second, so the checks below run well inside it.
    frames(1);
    ASSERT_TRUE(Director::instance().isInTransition());
    tap(Vec2(5, 5));
    EXPECT_TRUE(log.empty()) << "no touches during a transition";
    Director::instance().handleBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"a:back", "c:back"}));
}

TEST_F(TouchTest, MissingPicturesGiveAnEmptyItem) {
    MenuItemImage* item = MenuItemImage::create("no such picture.png", "nor this.png", [this](Node*) {
        log.push_back("fired");
    });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(0, 0));
    scene->addChild(Menu::create(item, nullptr));
    // The tap lands exactly on the item's position, and still an item of size 0 × 0 is not hit.
    tap(Vec2(512, 384));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, ItemImagesFollowSelectionAndEnabling) {
    Node* normal = Node::create();
    Node* selected = Node::create();
    Node* disabled = Node::create();
    normal->setContentSize(Size(80, 40));
    auto* item = MenuItemSprite::create(normal, selected, disabled, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    struct Case {
        bool enabled, selected;
        Node* shown;
    } cases[] = {{true, false, normal}, {true, true, selected}, {false, false, disabled}, {false, true, disabled}};
    // Being disabled outranks being selected: the last case is both and must show the disabled
    // picture. Exactly one of the three pictures is visible in each state.
    for (const Case& c : cases) {
        item->setEnabled(c.enabled);
        if (c.selected) item->selected();
        else item->unselected();
        for (Node* n : {normal, selected, disabled})
            EXPECT_EQ(n->isVisible(), n == c.shown) << c.enabled << c.selected;
    }
    // Without a selected or disabled picture the normal one stays.
    Node* only = Node::create();
    auto* plain = MenuItemSprite::create(only, nullptr, nullptr);
    plain->selected();
    EXPECT_TRUE(only->isVisible());
    plain->setEnabled(false);
    EXPECT_TRUE(only->isVisible());
    ReleasePool::instance().drain();
}

TEST_F(TouchTest, TheDumpShowsWhetherLayersAndMenusTakeTouches) {
    auto* layer = RecordingLayer::create(&log, "layer");
    Menu* menu = Menu::create(makeItem("b", Vec2()), nullptr);
    menu->setTouchEnabled(false);
    layer->setTouchEnabled(true);
    layer->addChild(menu);
    std::string dump = layer->dumpJson();
    // The recording subclass is listed under the type of its engine base class. A node's own keys
    // come before its children, so the first "touch" key is the layer's and the first one after
    // the menu's type is the menu's.
    EXPECT_EQ(dump.rfind("{\"type\":\"Layer\"", 0), 0u) << dump;
    size_t menuAt = dump.find("\"type\":\"Menu\"");
    ASSERT_NE(menuAt, std::string::npos);
    size_t layerTouch = dump.find("\"touch\":");
    // The lengths 12 and 13 are those of the expected texts with true and false. If the key were
    // absent, find would give npos and compare would throw, which fails the test as well.
    EXPECT_EQ(dump.compare(layerTouch, 12, "\"touch\":true"), 0) << dump;
    EXPECT_LT(layerTouch, menuAt);
    size_t menuTouch = dump.find("\"touch\":", menuAt);
    EXPECT_EQ(dump.compare(menuTouch, 13, "\"touch\":false"), 0) << dump;
    EXPECT_NE(dump.find("\"type\":\"MenuItem\"", menuAt), std::string::npos);
    ReleasePool::instance().drain();
}

TEST_F(TouchTest, ATouchInProgressEndsWithItsScene) {
    touch(TouchPhase::Began, Vec2(10, 10));
    Scene* next = Scene::create();
    auto* layer = RecordingLayer::create(&log, "next");
    layer->setTouchEnabled(true);
    next->addChild(layer);
    Director::instance().replaceScene(next);
    frames(1);
    // Finger 0 went down on the old scene, and the swap in the frame above ended that touch. Its
    // move and end are dropped, while a new tap with the same id is accepted.
    touch(TouchPhase::Moved, Vec2(20, 20));
    touch(TouchPhase::Ended, Vec2(20, 20));
    EXPECT_TRUE(log.empty()) << "the new scene never saw this touch begin";
    tap(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"next:began:1", "next:ended:1"}));
}
