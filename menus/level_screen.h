#pragma once
// The activity selection: the activities' pictures on a strip (one a level of
// the activity chain, app/ActivityChain.h), one centred at a time, paged by two arrows.
// Touching the centred picture starts that activity with fireworks.
#include <array>
#include <vector>

#include "app/ActivityChain.h"
#include "common/SceneFrame.h"
#include "common/LanguageSelection.h"
#include "engine/core/Ref.h"

namespace eng {
class Sprite;
class ParticleSystem;
}  // namespace eng

class level_screen : public SceneFrame<level_screen> {
public:
    // Opacity of an arrow that leads nowhere.
    static constexpr int kDimmedArrow = 150;

    bool init() override;
    const char* className() const override { return "level_screen"; }

    void nextLevel();
    void prevlevel();
    void scaelEffect(float dt = 0);
    void lyrSetFromPlayArea();
    void ManageMultiTouch(float dt = 0);
    void phaseSelected(float dt = 0);
    void ShowCustPopup(float dt = 0);

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void keyBackClicked() override;

    // Members, for the tests.
    eng::Sprite* levelPicture(int n) const {
        return n >= firstLevel() && n <= lastLevel() ? levels_[static_cast<size_t>(n - firstLevel())] : nullptr;
    }
    eng::Sprite* nextArrow() const { return next_; }
    eng::Sprite* previousArrow() const { return previous_; }
    eng::Sprite* homeButton() const { return home_; }
    eng::Sprite* languageButton() const { return language_; }
    eng::ParticleSystem* fireworks() const { return fireworks_; }
    bool isBusy() const { return busy_; }

private:
    void lockTouches(float seconds);

    eng::Sprite* home_ = nullptr;
    eng::Sprite* background_ = nullptr;
    eng::Sprite* language_ = nullptr;
    std::array<eng::Sprite*, levelCount()> levels_{};
    eng::Sprite* next_ = nullptr;
    eng::Sprite* previous_ = nullptr;
    eng::Vec2 location_;
    eng::ParticleSystem* fireworks_ = nullptr;
    bool busy_ = false;
    LanguagePopupHolder popup_;  // the language popup opened from here
};
