#pragma once
// The language popup: a scrolling list of 55 flags and names over a dimmed
// backdrop, with a close button. Choosing a language stores it for good,
// tells the host and returns to the main screen.
#include <vector>

#include "app/SceneGlobal.h"
#include "engine/core/Ref.h"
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
    // Off its screen, and no longer named by the globals (lang, lang3).
    void leave();
    eng::Sprite* getCloseButton() const { return close_; }

private:
    void forgetGlobals();

    eng::Sprite* backdrop_ = nullptr;
    eng::Sprite* close_ = nullptr;
    VEScrollView* scrollView_ = nullptr;
    eng::Vec2 location_;
};

// The popup as a screen holds it (the main screen, the activity selection,
// the character selection): opened over the screen, and closed by the
// screen's back key while it is open. The popup stays alive until the screen
// goes, also after it closed itself; `slot`, when given, is the design's
// global that names it meanwhile (lang, lang3).
class LanguagePopupHolder {
public:
    LanguagePopupHolder() = default;
    explicit LanguagePopupHolder(LanguageSelection*& slot) : slot_(slot) {}

    // A new popup on `screen` at z-order `z`.
    void open(eng::Node* screen, int z);
    // The back key while the popup is open: the more-games button back (after
    // the main screen's home popup when `homePopup`), the popup gone from the
    // screen, the flags down.
    void closeByBackKey(eng::Node* screen, bool homePopup);

    LanguageSelection* popup() const { return popup_.get(); }

private:
    eng::RefPtr<LanguageSelection> popup_;
    SceneGlobal<LanguageSelection> slot_;
};
