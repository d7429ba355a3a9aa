// The scroll view: layout, drag, rubber band, fling, ease back, scroll bar
// and taps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameTestUtil.h"
#include "common/VEScrollView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSlice.h"
#include "engine/scene/Scene.h"

using gametest::GameTest;

class ScrollViewTest : public GameTest {
protected:
    // A screen layer holding a popup layer holding a vertical view of 600 x 568
    // at (512, 384) with `cells` cells of 500 x `cellHeight`.
    VEScrollView* build(int cells, float cellHeight = 100, int type = VEScrollView::kVertical) {
        eng::Scene* s = eng::Scene::create();
        screen_ = eng::Layer::create();
        s->addChild(screen_);
        eng::Layer* popup = eng::Layer::create();
        screen_->addChild(popup);
        view_ = VEScrollView::create();
        view_->setPosition(512, 384);
        view_->setViewSize(eng::Size(600, 568));
        view_->setScrollType(type);
        // The callback only records the cell, so tests can check both how many taps came through
        // and which cell they hit.
        view_->setTapCallback(popup, [this](eng::Node* c) { tapped_.push_back(c); });
        for (int i = 0; i < cells; ++i) {
            eng::Node* c = eng::Node::create();
            // The cellHeight argument is the size along the scroll direction, so for a horizontal
            // view it becomes the cell's width.
            c->setContentSize(type == VEScrollView::kVertical ? eng::Size(500, cellHeight) : eng::Size(cellHeight, 500));
            c->setTag(i);
            view_->addCell(c);
        }
        popup->addChild(view_);
        start(s);
        return view_;
    }
    float offset() { return view_->getContentOffset().y; }
    // Moves the container directly, past the range if asked, so a test can begin in a state that
    // would otherwise take a long drag.
    void setOffset(float y) { view_->getContainer()->setPositionY(y); }

    eng::Layer* screen_ = nullptr;
    VEScrollView* view_ = nullptr;
    std::vector<eng::Node*> tapped_;
};

TEST_F(ScrollViewTest, LaysCellsOutFromTheTop) {
    VEScrollView* v = build(20);
    EXPECT_EQ(v->getScrollContentSize(), eng::Size(600, 2000));
    const auto& cells = v->getAllCells();
    ASSERT_EQ(cells.size(), 20u);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Positions count from the middle of the view, whose upper edge is at 568 / 2 = 284. The
        // first cell is centred at 234, the second at 134.
        EXPECT_FLOAT_EQ(cells[i]->getPositionY(), 284 - 100.0f * i - 50);
        EXPECT_EQ(cells[i]->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    }
    v->removeCell(cells[0]);
    EXPECT_EQ(v->getScrollContentSize().height, 1900);
    EXPECT_FLOAT_EQ(v->getAllCells()[0]->getPositionY(), 234);
    // Each added or removed cell lays out all the cells again, with two lines for each. That gives
    // 1 + 2 + ... + 20 = 210 cells while building and 19 after the removal, so 458 lines.
    EXPECT_EQ(count({"\"log\"", "node width 500.000000 node height 100.000000"}), 2u * (20 * 21 / 2 + 19));
}

TEST_F(ScrollViewTest, HorizontalCellsRunLeftToRight) {
    VEScrollView* v = build(3, 250, VEScrollView::kHorizontal);
    EXPECT_EQ(v->getScrollContentSize(), eng::Size(750, 568));
    // The row starts at the left edge, -300, and each position is a cell's centre: -175 for the
    // first and 325 for the third.
    EXPECT_FLOAT_EQ(v->getAllCells()[0]->getPositionX(), -300 + 125);
    EXPECT_FLOAT_EQ(v->getAllCells()[2]->getPositionX(), -300 + 500 + 125);
}

TEST_F(ScrollViewTest, DragFollowsTheFingerInsideTheRange) {
    build(20);
    down(512, 300);
    frame();
    move(512, 340);
    frame();
    EXPECT_FLOAT_EQ(offset(), 40);
    EXPECT_TRUE(view_->isDragging());
    EXPECT_FLOAT_EQ(view_->getVelocity(), 40);
}

TEST_F(ScrollViewTest, RubberBandStiffensPastTheEnds) {
    // Content travel per point of finger travel, from the pull measured
    // before each step (whole points past the top).
    auto perPoint = [](float overscroll) { return overscroll > 0 ? 1 - 2 * overscroll / 568 : 1.0f; };
    struct Case {
        float start;  // offset when the finger moves
        float step;   // finger travel per move
        float firstPerPoint;
    } cases[] = {
        {-300, -10, 1 - 600.0f / 568},       // 300 past the top: about -0.06
        {-100, -10, 1 - 200.0f / 568},
        {-100.7f, -10, 1 - 200.0f / 568},    // cut to whole points
        {1432 + 142, 10, 1 - 284.0f / 568},  // 142 past the bottom (range 1432)
        {-284, -10, 0.0f},                   // half a view: the content stands still
    };
    for (const Case& c : cases) {
        build(20);
        setOffset(c.start);
        down(512, 400);
        frame();
        move(512, 400 + c.step);
        const float before = offset();
        // From -300 the factor is about -0.056, so a step of -10 moves the content by +0.56 to
        // about -299.44. That far out it creeps back against the finger.
        ASSERT_NEAR(before, c.start + c.firstPerPoint * c.step, 1e-3) << c.start;
        move(512, 400 + 2 * c.step);
        // Past the top the pull is cut to whole points, so 299.44 counts as 299. Past the bottom
        // it is used as it is, measured from the range of 2000 - 568 = 1432.
        const float pull = before < 0 ? std::trunc(-before) : before - 1432;
        EXPECT_NEAR(offset() - before, perPoint(pull) * c.step, 1e-3) << c.start;
    }
    EXPECT_NEAR(1 - 600.0f / 568, -0.06f, 0.005f);
}

TEST_F(ScrollViewTest, PullStaysStiffUntilTheNextDrag) {
    build(20);
    setOffset(-10);
    down(512, 400);
    frame();
    // A pull of 10 gives a factor of about 0.965. It holds for the whole drag, so 40 points of
    // finger travel move the content by only about 38.6.
    const float factor = 1 - 20.0f / 568;
    move(512, 420);  // back inside the range
    EXPECT_NEAR(offset(), -10 + 20 * factor, 1e-3);
    move(512, 440);  // inside, yet the pull of 10 still counts
    EXPECT_NEAR(offset(), -10 + 40 * factor, 1e-3);
    EXPECT_FLOAT_EQ(view_->getOverscroll(), 10);
    up(512, 440);
    // No frame runs between letting go and touching again, so the fling has no chance to move the
    // content before the next check.
    down(512, 400);
    EXPECT_FLOAT_EQ(view_->getOverscroll(), 0);
    move(512, 420);
    EXPECT_NEAR(offset(), -10 + 40 * factor + 20, 1e-3);
    up(512, 420);
}

TEST_F(ScrollViewTest, FlingSlowsByOnePointAFrame) {
    build(40);
    setOffset(500);
    down(512, 300);
    frame();
    move(512, 310);
    move(512, 330);  // last step 20
    up(512, 330);
    EXPECT_FLOAT_EQ(view_->getVelocity(), 20);
    EXPECT_EQ(view_->getFlingDirection(), 1);
    const float released = offset();
    frame();
    // The speed drops before the content moves, so the first frame after a release at 20 travels
    // 19 points and the whole fling 190.
    EXPECT_FLOAT_EQ(view_->getVelocity(), 19);
    EXPECT_FLOAT_EQ(offset(), released + 19);
    run(1.0);
    EXPECT_FLOAT_EQ(view_->getVelocity(), 0);
    EXPECT_FLOAT_EQ(offset(), released + 19 * 20 / 2);  // 19 + 18 + ... + 1

    // Downwards too.
    down(512, 300);
    frame();
    move(512, 295);
    up(512, 295);
    EXPECT_EQ(view_->getFlingDirection(), -1);
    const float r2 = offset();
    run(0.5);
    // The last step was 5 points, so the fling covers 4 + 3 + 2 + 1 = 10.
    EXPECT_FLOAT_EQ(offset(), r2 - (4 + 3 + 2 + 1));
}

TEST_F(ScrollViewTest, ReleasedPastAnEndEasesBack) {
    build(20);
    setOffset(-100);
    run(10.0 / 60);
    // A fifth of the way per frame: about 89 % in ten frames.
    EXPECT_NEAR(offset(), -100 * std::pow(0.8f, 10), 1e-3);
    run(1.0);
    // Shrinking by a fifth each frame never quite reaches zero: about 0.00002 would be left after
    // these 70 frames. The exact match needs the view to settle on the end itself.
    EXPECT_FLOAT_EQ(offset(), 0);

    setOffset(1432 + 50);
    run(2.0);
    EXPECT_FLOAT_EQ(offset(), 1432);
}

TEST_F(ScrollViewTest, ShortContentShowsNoBarAndEasesBackToTheTop) {
    build(2);
    down(512, 300);
    frame();
    move(512, 250);
    up(512, 250);
    EXPECT_EQ(view_->getScrollBar(), nullptr);
    // Pulled down from the top, the content first follows the finger, then stiffens.
    EXPECT_FLOAT_EQ(offset(), -50);
    run(2.0);
    EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(ScrollViewTest, DragStartingOutsideDoesNothing) {
    build(20);
    // What matters is where the touch began. The finger later moves well inside the view, and
    // still nothing may scroll or be tapped.
    down(150, 384);  // left of the view (x 212 to 812)
    frame();
    move(512, 384);
    frame();
    move(512, 450);
    up(512, 450);
    frame();
    EXPECT_FALSE(view_->isDragging());
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_TRUE(tapped_.empty());
    // Above and below the view as well.
    tap(512, 700);
    // The view reaches from y 100 to 668, so 700 and 60 are just outside it.
    tap(512, 60);
    EXPECT_TRUE(tapped_.empty());
}

TEST_F(ScrollViewTest, OnlyAShortTouchIsATap) {
    struct Case {
        float travel;
        bool tap;
    } cases[] = {{0, true}, {6, true}, {9.9f, true}, {10, false}, {30, false}};
    for (const Case& c : cases) {
        build(20);
        tapped_.clear();
        // Cell 1 spans y 518 to 618 in the window.
        down(512, 560);
        frame();
        move(512, 560 + c.travel / 2);
        frame();
        // The travel counts from where the finger went down, and the limit itself is no longer a
        // tap: 9.9 is one, 10 is not.
        up(512, 560 + c.travel);
        frame();
        if (c.tap) {
            ASSERT_EQ(tapped_.size(), 1u) << c.travel;
            EXPECT_EQ(tapped_[0]->getTag(), 1) << c.travel;
        } else {
            EXPECT_TRUE(tapped_.empty()) << c.travel;
        }
    }
    // The log runs on over all five rounds, so this is the number of rows marked as taps.
    EXPECT_EQ(count({"\"log\"", "click node 1 "}), 3u);
}

TEST_F(ScrollViewTest, ScrollBarShowsWhileTouchingAndFadesAfter) {
    build(20);
    down(512, 300);
    frame();
    eng::NineSlice* bar = view_->getScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->dumpJson().find("\"scrollbar_vertical.png\""), std::string::npos);
    const float r = 568.0f / 2000;
    // The bar takes the same share of the view as the view takes of the content: 0.284 of 568,
    // about 161 points.
    EXPECT_FLOAT_EQ(view_->getBarSize().height, 568 * r);
    EXPECT_FLOAT_EQ(view_->getBarRatio(), r);
    EXPECT_EQ(bar->getLocalZOrder(), 2);
    EXPECT_EQ(bar->getOpacity(), 255);
    EXPECT_FLOAT_EQ(bar->getPositionY(), 284);
    up(512, 300);
    run(1.1);
    EXPECT_EQ(bar->getOpacity(), 0);
    // The next touch brings it back, at the place that matches the offset.
    setOffset(400);
    down(512, 300);
    frame();
    EXPECT_EQ(bar->getOpacity(), 255);
    // The bar moves down by the offset times the ratio: 400 * 0.284 = 113.6, which puts its top at
    // 170.4.
    EXPECT_FLOAT_EQ(bar->getPositionY(), 284 - 400 * r);
    up(512, 300);
}

TEST_F(ScrollViewTest, ScrollBarIsAtLeastThirtyPointsLong) {
    build(200);  // content 20000
    down(512, 300);
    frame();
    const float r = 568.0f / 20000;
    EXPECT_FLOAT_EQ(view_->getBarSize().height, 30);
    // The plain length would be about 16.1, so the bar gains 13.9 points, cut to 13. The ratio
    // shrinks by 13 / 20000, which lets the longer bar end close to the view's edge when the
    // content is at its end.
    EXPECT_FLOAT_EQ(view_->getBarRatio(), r - std::trunc(30 - 568 * r) / 20000);
    up(512, 300);
}

TEST_F(ScrollViewTest, ScrollBarChangesItsAnchorPastTheMiddle) {
    build(20);
    down(512, 300);
    frame();
    eng::NineSlice* bar = view_->getScrollBar();
    ASSERT_NE(bar, nullptr);
    setOffset(1000);  // past the middle of 1432
    frame();
    // The question goes to the class and not to view_, so the answer is shared between scroll
    // views and does not belong to one of them.
    EXPECT_FALSE(VEScrollView::barAnchoredAtNearEnd());
    EXPECT_EQ(bar->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    const float r = 568.0f / 2000;
    // Past the middle the bar hangs by its lower end, so its length is taken off as well: 284 -
    // 284 - 161.3 = -161.3.
    EXPECT_FLOAT_EQ(bar->getPositionY(), 284 - 1000 * r - view_->getBarSize().height);
    setOffset(200);
    frame();
    EXPECT_TRUE(VEScrollView::barAnchoredAtNearEnd());
    EXPECT_EQ(bar->getAnchorPoint(), eng::Vec2(0.5f, 1.0f));
    // Squashed while pulled past the top.
    setOffset(-142);
    frame();
    // A quarter of the view is pulled, so the bar shrinks to 0.75. The finger has been down since
    // the start, which keeps the content from easing back during the frame.
    EXPECT_NEAR(bar->getScaleY(), 1 - 142.0f / 568, 1e-4);
    up(512, 300);
}

TEST_F(ScrollViewTest, SqueezedSceneMovesTheTouchAreaUp) {
    build(20);
    screen_->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    screen_->setScaleY(0.5f);
    eng::Rect box = view_->boundingBox();
    EXPECT_FLOAT_EQ(box.minY(), 100 + 60);
    // Only the place of the box changes with the squeeze; its height stays that of the unscaled
    // view.
    EXPECT_FLOAT_EQ(box.size.height, 568);
    screen_->setScaleY(1.0f);
    EXPECT_FLOAT_EQ(view_->boundingBox().minY(), 100);
}

TEST_F(ScrollViewTest, DisabledViewStandsStill) {
    build(20);
    view_->setTouchEnabled(false);
    EXPECT_FALSE(view_->isScrollEnabled());
    setOffset(-100);
    run(0.5);
    // An enabled view would have eased back to about -0.1 in these 30 frames, so switching touches
    // off stops the easing too. It goes on once they are enabled again.
    EXPECT_FLOAT_EQ(offset(), -100);
    view_->setTouchEnabled(true);
    run(2.0);
    EXPECT_FLOAT_EQ(offset(), 0);
}
