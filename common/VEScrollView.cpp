// Index of this file:
// [SECTION] set-up      the view, its cells and their arrangement
// [SECTION] offset      the offset along the scroll axis, and the overshoot past the ends
// [SECTION] touches     dragging the cells, and which cell a touch is on
// [SECTION] scroll bar  the bar and the easing back
// [SECTION] update      inertia and the bar each frame; drawing inside the view's rectangle

#include "common/VEScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/NineSlice.h"

// ---------------------------------------------------------------- [SECTION] set-up
namespace {
// Which half of its travel the bar is anchored on, shared by every scroll view.
bool gBarAtNearEnd = true;
}  // namespace

bool VEScrollView::barAnchoredAtNearEnd() { return gBarAtNearEnd; }

VEScrollView* VEScrollView::create() { return eng::createAuto<VEScrollView>(); }

bool VEScrollView::init() {
    if (!eng::Layer::init()) return false;
    // Type 0 is neither axis: until setScrollType is called, touches are refused, update() returns
    // early and reArrange() places nothing.
    scrollType_ = 0;
    dragging_ = false;
    overscroll_ = 0;
    bar_ = nullptr;
    barRatio_ = 0;
    scrollContentSize_ = eng::Size(0, 0);
    container_ = eng::Node::create();
    addChild(container_);
    scheduleUpdate();
    // No cells yet: nothing to arrange.
    enabled_ = true;
    eng::Layer::setTouchEnabled(true);
    tapTarget_ = nullptr;
    return true;
}

// Cells are placed from viewSize_, and nothing is laid out again here, so the size belongs before
// the cells; otherwise they keep their old places until the next reArrange().
void VEScrollView::setViewSize(const eng::Size& size) {
    viewSize_ = size;
    setContentSize(size);
    container_->setPositionY(0);
}

void VEScrollView::addCell(eng::Node* cell) {
    if (!cell) return;
    container_->addChild(cell);
    reArrange();
}

void VEScrollView::removeCell(eng::Node* cell) {
    if (!cell || cell->getParent() != container_) return;
    container_->removeChild(cell, true);
    reArrange();
}

void VEScrollView::removeAllCells() { container_->removeAllChildren(true); }

const std::vector<eng::Node*>& VEScrollView::getAllCells() const { return container_->getChildren(); }

eng::Vec2 VEScrollView::getContentOffset() const { return container_->getPosition(); }

void VEScrollView::setContentOffset(const eng::Vec2& offset) {
    // The offset is taken unclamped; one that lies past an end is eased back by update() over the
    // following frames.
    container_->setPosition(offset);
    reArrange();
}

void VEScrollView::setTouchEnabled(bool on) {
    // update() checks this flag too, so switching touch off also halts a running fling or ease
    // back where it stands.
    enabled_ = on;
    eng::Layer::setTouchEnabled(on);
    reArrange();
}

// Lays the cells end to end from the near edge and sums their lengths. In a vertical view 400
// high, with the window at 1024 x 768, two cells 100 high get their centres at y = 150 and 50. The
// coordinate across the axis is left as the owner set it.
void VEScrollView::reArrange() {
    const eng::Size win = eng::Director::instance().getWinSize();
    const float fx = win.width / 1024.0f, fy = win.height / 768.0f;
    float sum = 0;
    for (eng::Node* cell : container_->getChildren()) {
        eng::Size s = cell->getContentSize();
        eng::log("node width %f node height %f", s.width, s.height);
        // Cell sizes are taken as made for a 1024 x 768 window and scaled to the real one: at 2048
        // wide, a cell of width 100 takes up 200.
        s = eng::Size(s.width * fx, s.height * fy);
        eng::log("node width %f node height %f", s.width, s.height);
        cell->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        if (isHorizontal()) {
            cell->setPositionX(-viewSize_.width / 2 + sum + s.width / 2);
            sum += s.width;
        } else if (isVertical()) {
            cell->setPositionY(viewSize_.height / 2 - sum - s.height / 2);
            sum += s.height;
        }
    }
    if (isHorizontal())
        scrollContentSize_ = eng::Size(std::trunc(sum), viewSize_.height);
    else if (isVertical())
        scrollContentSize_ = eng::Size(viewSize_.width, std::trunc(sum));
    else
        eng::log("wrong scroll type");
}

// ---------------------------------------------------------------- [SECTION] offset
float VEScrollView::axisOffset() const {
    return isVertical() ? container_->getPositionY() : container_->getPositionX();
}

void VEScrollView::setAxisOffset(float v) {
    if (isVertical())
        container_->setPositionY(v);
    else
        container_->setPositionX(v);
}

// Vertical offsets run from 0 up to range, horizontal ones from 0 down to -range. With content 900
// and view 400 the range is 500: vertical 520 and horizontal -520 are both 20 past the far end. At
// the near end the pull is cut to whole points, so less than one point counts as none.
float VEScrollView::overshootAt(float p) const {
    // The far end of the range is never before the near end: a list shorter
    // than the view can only be pulled away from its start, and the pull
    // follows the finger until it is past an end.
    const float range = std::max(axisLength(scrollContentSize_) - axisLength(viewSize_), 0.0f);
    if (isVertical()) {
        if (p < 0) return std::trunc(std::fabs(p));
        if (p > range) return p - range;
    } else {
        if (p > 0) return std::trunc(p);
        if (p < -range) return -p - range;
    }
    return 0;
}

eng::Vec2 VEScrollView::toLocal(const eng::Vec2& worldPoint) const { return convertToNodeSpace(worldPoint); }

// ---------------------------------------------------------------- [SECTION] touches
eng::Rect VEScrollView::boundingBox() const {
    // The node's origin is the middle of the view, so the rectangle reaches half the size to each
    // side of it.
    eng::Rect r = nodeToParentTransform().applyToRect(
        eng::Rect(-viewSize_.width / 2, -viewSize_.height / 2, viewSize_.width, viewSize_.height));
    const eng::Node* parent = getParent();
    const eng::Node* grand = parent ? parent->getParent() : nullptr;
    if (grand && grand->getScaleY() != 1.0f) r.origin.y += 60;
    return r;
}

bool VEScrollView::ccTouchBegan(eng::Touch* touch) {
    if (!isVertical() && !isHorizontal()) {
        eng::log("wrong scroll type");
        return false;
    }
    // boundingBox() is in the parent's space, so the touch has to be brought there before the two
    // are compared.
    const eng::Vec2 inParent = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    if (!boundingBox().containsPoint(inParent)) return false;
    // A new touch catches a running fling and clears the pull left from the last drag. A touch
    // refused above never gets here, so it starts no drag.
    velocity_ = 0;
    overscroll_ = 0;
    dragging_ = true;
    makeScrollBar();
    return true;
}

void VEScrollView::ccTouchMoved(eng::Touch* touch) {
    if (!dragging_) return;
    const eng::Vec2 now = toLocal(touch->getLocation());
    const eng::Vec2 before = toLocal(touch->getPreviousLocation());
    const float d = isVertical() ? now.y - before.y : now.x - before.x;
    const float p = axisOffset();
    const float o = overshootAt(p);
    if (o > 0) overscroll_ = o;
    // The further the pull, the less the content follows: with a view of 400 and 50 past the end
    // the factor is 1 - 100/400 = 0.75, so a finger step of 8 moves the cells 6. At half the
    // view's length it reaches 0.
    const float factor = overscroll_ > 0 ? 1 - 2 * overscroll_ / axisLength(viewSize_) : 1;
    // The fling takes the finger's own last step, not the damped one, and it stays signed until
    // the release.
    velocity_ = d;
    setAxisOffset(p + factor * d);
}

void VEScrollView::ccTouchEnded(eng::Touch* touch) {
    if (!dragging_) return;
    fadeScrollBar();
    // update() slows the fling by counting a magnitude down to 0, so the signed step is split
    // here: -12 becomes direction -1 and velocity 12.
    if (velocity_ != 0) {
        direction_ = velocity_ > 0 ? 1 : -1;
        velocity_ = std::fabs(velocity_);
    }
    dragging_ = false;
    // Only the start and release points are compared, so a finger that wanders off and comes back
    // still taps. This stays the last step because the tap callback may close the list.
    if (touch->getLocation().distance(touch->getStartLocation()) < kTapDistance) touchCheck(touch->getLocation());
}

void VEScrollView::ccTouchCancelled(eng::Touch* touch) {
    // A lost touch ends the drag like a release, but is never a tap.
    if (!dragging_) return;
    fadeScrollBar();
    if (velocity_ != 0) {
        direction_ = velocity_ > 0 ? 1 : -1;
        velocity_ = std::fabs(velocity_);
    }
    dragging_ = false;
}

void VEScrollView::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) ccTouchBegan(touches.front());
}
void VEScrollView::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) ccTouchMoved(touches.front());
}
void VEScrollView::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) ccTouchEnded(touches.front());
}
void VEScrollView::onTouchesCancelled(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) ccTouchCancelled(touches.front());
}

eng::Node* VEScrollView::touchCheck(const eng::Vec2& worldPoint) {
    // In the container's space the scroll offset is already accounted for, so cell boxes can be
    // compared directly. Where boxes overlap, the cell added first wins.
    const eng::Vec2 p = container_->convertToNodeSpace(worldPoint);
    // A copy: the callback may change the cells (or close the list).
    const std::vector<eng::Node*> cells = container_->getChildren();
    for (size_t i = 0; i < cells.size(); ++i) {
        eng::Node* cell = cells[i];
        if (!cell->boundingBox().containsPoint(p)) continue;
        eng::log("click node %d %p\n", static_cast<int>(i), static_cast<void*>(cell));
        if (tapCallback_) tapCallback_(cell);
        return cell;
    }
    return nullptr;
}

// ---------------------------------------------------------------- [SECTION] scroll bar
void VEScrollView::fadeScrollBar() {
    // There is no bar until a touch finds content longer than the view. Once faded to opacity 0,
    // it is skipped by update().
    if (bar_) bar_->runAction(eng::FadeOut::create(1.0f));
}

void VEScrollView::easing(float target) {
    const float c = axisOffset();
    // A fifth of the remaining way never quite arrives (20, 16, 12.8 and so on), so the last 0.1
    // point is jumped and the easing ends.
    if (std::fabs(c - target) < 0.1f)
        setAxisOffset(target);
    else
        setAxisOffset(c + (target - c) / 5);
}

// Sizes the bar for the present content and shows it at full strength. barRatio_ is how far the
// bar moves per point of scroll, and update() relies on it.
void VEScrollView::makeScrollBar() {
    const float view = axisLength(viewSize_), content = axisLength(scrollContentSize_);
    // Empty content gives 1, which takes the return below and keeps the later division away from
    // zero.
    const float r = content > 0 ? view / content : 1.0f;
    if (r >= 1) {
        if (bar_) bar_->setVisible(false);
        return;
    }
    const float barLength = std::max(view * r, 30.0f);
    // A bar lengthened to the 30-point minimum has less room to travel, so the ratio shrinks. View
    // 400 and content 8000 give r = 0.05 and a length of 20 raised to 30; the ratio becomes 0.05 -
    // 10/8000 = 0.04875, and the full scroll of 7600 moves the bar about 370.
    barRatio_ = r - std::trunc(barLength - view * r) / content;
    // Made once, for the axis in force at that moment; later calls only resize it.
    if (!bar_) {
        if (isVertical()) {
            bar_ = eng::NineSlice::create("scrollbar_vertical.png", eng::Rect(5, 5, 1, 1));
            bar_->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
            bar_->setPosition(viewSize_.width / 2 - 6, viewSize_.height);
        } else {
            bar_ = eng::NineSlice::create("scrollbar_horizontal.png", eng::Rect(5, 5, 1, 1));
            bar_->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
            bar_->setPosition(-viewSize_.width / 2, -viewSize_.height / 2 + 6);
        }
        addChild(bar_, 2);
    }
    eng::Size s = bar_->getContentSize();
    if (isVertical())
        s.height = barLength;
    else
        s.width = barLength;
    bar_->setPreferredSize(s);
    barSize_ = s;
    bar_->setVisible(true);
    if (bar_->isRunning()) {
        // A fade from the previous release may still be running and would make the bar vanish
        // under the finger.
        bar_->stopAllActions();
        bar_->setOpacity(255);
    }
}

// ---------------------------------------------------------------- [SECTION] update
void VEScrollView::update(float) {
    if (!enabled_) return;
    if (!isVertical() && !isHorizontal()) return;
    const float view = axisLength(viewSize_), content = axisLength(scrollContentSize_);
    const float m = std::max(content - view, 0.0f);
    // During a drag the finger alone sets the offset; easing and fling wait for the release.
    if (!dragging_) {
        const float p = axisOffset();
        if (isVertical()) {
            if (p < 0) {
                easing(0);
                // Dropping the fling keeps it from pushing against the ease back.
                velocity_ = 0;
            } else if (p > m) {
                easing(m);
                velocity_ = 0;
            }
        } else {
            if (p > 0)
                easing(0);
            else if (p < -m)
                easing(-m);
        }
        if (velocity_ != 0) {
            // The speed drops before the move and by frame, not by elapsed time: a velocity of 3
            // moves 2, then 1, then stops.
            velocity_ = std::max(velocity_ - 1, 0.0f);
            setAxisOffset(axisOffset() + direction_ * velocity_);
        }
    }

    if (bar_ && bar_->isVisible() && bar_->getOpacity() != 0) {
        const float p = axisOffset();
        if (isVertical()) {
            // Clamped, so that pulling past an end does not push the bar off its track; the pull
            // shows as a squeeze instead.
            const float pc = std::clamp(p, 0.0f, m);
            // The anchor changes sides at the middle of the range, so that near either end the
            // squeeze below shrinks the bar towards that end.
            if (pc > m / 2 && gBarAtNearEnd) {
                gBarAtNearEnd = false;
                bar_->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
            } else if (pc <= m / 2 && !gBarAtNearEnd) {
                gBarAtNearEnd = true;
                bar_->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
            }
            // With view 400, content 1600, bar 100 and ratio 0.25, offset 0 puts the bar's top at
            // 200, the upper edge. Offset 1200 gives 200 - 300 = -100, less the bar's 100 once it
            // is anchored at its foot: -200, the lower edge.
            float y = view / 2 - pc * barRatio_;
            if (!gBarAtNearEnd) y -= barSize_.height;
            bar_->setPositionY(y);
            const float o = overshootAt(p);
            // 40 points past an end of a 400-point view draws the bar at 0.9 of its length.
            bar_->setScaleY(o > 0 ? 1 - o / view : 1.0f);
        } else {
            // The same as the vertical case with the sign turned: offsets are zero or negative,
            // and the bar moves right as they fall.
            const float pc = std::clamp(p, -m, 0.0f);
            if (pc < -m / 2 && gBarAtNearEnd) {
                gBarAtNearEnd = false;
                bar_->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
            } else if (pc >= -m / 2 && !gBarAtNearEnd) {
                gBarAtNearEnd = true;
                bar_->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
            }
            float x = -viewSize_.width / 2 - pc * barRatio_;
            if (!gBarAtNearEnd) x += barSize_.width;
            bar_->setPositionX(x);
            const float o = overshootAt(p);
            bar_->setScaleX(o > 0 ? 1 - o / view : 1.0f);
        }
    }
}

void VEScrollView::visit(eng::Renderer& r, const eng::AffineTransform& parentToWorld) {
    // Leaving before the push keeps scissor pushes and pops paired.
    if (!isVisible()) return;
    // The scissor rectangle starts at a corner while the view is centred on its position, hence
    // the half sizes.
    const eng::Vec2 lowerLeft = parentToWorld.apply(
        eng::Vec2(getPositionX() - viewSize_.width / 2, getPositionY() - viewSize_.height / 2));
    r.pushScissor(eng::Rect(lowerLeft.x, lowerLeft.y, viewSize_.width, viewSize_.height));
    eng::Layer::visit(r, parentToWorld);
    r.popScissor();
}
