#pragma once
// The language popup: a scrolling list of 55 flags and names over a dimmed
// backdrop, with a close button. Choosing a language stores it for good,
// tells the host and returns to the main screen.
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {
class Sprite;
}
class VEScrollView;

inline constexpr const char* kLanguageNameTable = "LanguageName.plist";
// Cell i of the list has tag kLanguageCellTag + i.
inline constexpr int kLanguageCellTag = 10000;

class LanguageSelection : public eng::Layer {
public:
    static LanguageSelection* create();
    bool init() override;
    ~LanguageSelection() override;
    const char* className() const override { return "LanguageSelection"; }

    // The scroll view's tap handler: the language of `cell` is chosen.
    void scrollTouchHandler(eng::Node* cell);

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    VEScrollView* getScrollView() const { return scrollView_; }
    eng::Sprite* getCloseButton() const { return close_; }

private:
    eng::Sprite* backdrop_ = nullptr;
    eng::Sprite* close_ = nullptr;
    VEScrollView* scrollView_ = nullptr;
    eng::Vec2 location_;
};
