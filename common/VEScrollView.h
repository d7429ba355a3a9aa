#pragma once
// The game's scrolling list: a clipped viewport over a strip of cells laid
// end to end. Dragged by touch, with a fling that slows by one point a frame,
// a rubber-band pull past both ends that eases back, a thin scroll bar shown
// while touching, and a tap callback naming the cell under the finger.
//
// The view is centred on the scroll view's position. Cells are laid out along
// the scroll axis in the order they were added: left to right (horizontal) or
// top to bottom (vertical).
#include <functional>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {
class NineSlice;
class Renderer;
}  // namespace eng

class VEScrollView : public eng::Layer {
public:
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;
    // A release closer than this to where the touch began is a tap.
    static constexpr float kTapDistance = 10.0f;

    using TapCallback = std::function<void(eng::Node* cell)>;

    static VEScrollView* create();
    bool init() override;
    const char* className() const override { return "VEScrollView"; }

    void setScrollType(int type) { scrollType_ = type; }
    int getScrollType() const { return scrollType_; }
    void setViewSize(const eng::Size& size);
    const eng::Size& getViewSize() const { return viewSize_; }
    // Summed length of the cells along the axis, the view size across it.
    const eng::Size& getScrollContentSize() const { return scrollContentSize_; }

    void addCell(eng::Node* cell);
    void removeCell(eng::Node* cell);
    void removeAllCells();
    const std::vector<eng::Node*>& getAllCells() const;
    eng::Node* getContainer() const { return container_; }

    eng::Vec2 getContentOffset() const;
    void setContentOffset(const eng::Vec2& offset);

    // Stores the flag, passes it to the layer and re-arranges.
    void setTouchEnabled(bool on);
    bool isScrollEnabled() const { return enabled_; }

    // The owner's tap handler: called with the tapped cell. `target` is kept
    // alive by its own parentage (the popup owns this view).
    void setTapCallback(eng::Node* target, TapCallback cb) {
        tapTarget_ = target;
        tapCallback_ = std::move(cb);
    }

    virtual void reArrange();
    virtual void makeScrollBar();
    void fadeScrollBar();
    // One step of the ease back: a fifth of the way to `target` along the
    // axis, or exactly there when within 0.1 point.
    void easing(float target);
    // The cell whose box holds the point (world space), or null; calls the
    // tap callback with it.
    eng::Node* touchCheck(const eng::Vec2& worldPoint);

    // The view's rectangle in the parent's space (60 points higher when the
    // scene layer two levels up is squeezed vertically).
    eng::Rect boundingBox() const;

    void update(float dt) override;
    void visit(eng::Renderer& r, const eng::AffineTransform& parentToWorld) override;

    // Single-touch handlers; the set handlers pass the first touch of the set.
    bool ccTouchBegan(eng::Touch* touch);
    void ccTouchMoved(eng::Touch* touch);
    void ccTouchEnded(eng::Touch* touch);
    void ccTouchCancelled(eng::Touch* touch);
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches) override;

    // State, for the owner and for tests.
    bool isDragging() const { return dragging_; }
    float getVelocity() const { return velocity_; }
    int getFlingDirection() const { return direction_; }
    float getOverscroll() const { return overscroll_; }
    eng::NineSlice* getScrollBar() const { return bar_; }
    float getBarRatio() const { return barRatio_; }
    const eng::Size& getBarSize() const { return barSize_; }
    // Which half of its travel the scroll bar is anchored on (shared by all
    // scroll views): true at the near end.
    static bool barAnchoredAtNearEnd();

private:
    bool isVertical() const { return scrollType_ == kVertical; }
    bool isHorizontal() const { return scrollType_ == kHorizontal; }
    // Container coordinate along the axis.
    float axisOffset() const;
    void setAxisOffset(float v);
    // How far the content is pulled past an end at offset p (0 inside).
    float overshootAt(float p) const;
    float axisLength(const eng::Size& s) const { return isVertical() ? s.height : s.width; }
    eng::Vec2 toLocal(const eng::Vec2& worldPoint) const;

    int scrollType_ = 0;
    eng::Node* container_ = nullptr;
    eng::Size viewSize_;
    eng::Size scrollContentSize_;
    bool dragging_ = false;
    bool enabled_ = false;
    float velocity_ = 0;
    int direction_ = 1;
    float overscroll_ = 0;
    eng::NineSlice* bar_ = nullptr;
    float barRatio_ = 0;
    eng::Size barSize_;
    eng::Node* tapTarget_ = nullptr;
    TapCallback tapCallback_;
};
