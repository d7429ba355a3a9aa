#pragma once
// Between the activity selection and the hair salon: the player touches the
// mother or the baby, fireworks burst over the chosen one, and one second
// later that character's salon opens.
#include <vector>

#include "common/LanguageSelection.h"
#include "common/SceneFrame.h"

namespace eng {
class Sprite;
class Menu;
class MenuItemImage;
class ParticleSystem;
}  // namespace eng

class charcater_selection : public SceneFrame<charcater_selection> {
public:
    bool init() override;
    const char* className() const override { return "charcater_selection"; }

    // Back-arrow callback: back to the activity selection.
    void Mth_prev(eng::Node* sender = nullptr);
    void MultiLanguage_Action();
    // The mother's salon, and the baby's.
    void scene_replace(float dt = 0);
    void scene_replace1(float dt = 0);

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void keyBackClicked() override;

    // Members, for the tests.
    eng::Sprite* mother() const { return mother_; }
    eng::Sprite* baby() const { return baby_; }
    eng::Sprite* languageButton() const { return language_; }
    eng::Menu* backMenu() const { return backMenu_; }
    eng::MenuItemImage* backArrow() const { return backArrow_; }
    eng::ParticleSystem* fireworks() const { return fireworks_; }

private:
    void choose(eng::Sprite* who, const eng::Vec2& fireworksAt, void (charcater_selection::*next)(float));

    eng::Sprite* background_ = nullptr;
    eng::Sprite* mother_ = nullptr;
    eng::Sprite* baby_ = nullptr;
    eng::Menu* backMenu_ = nullptr;
    eng::MenuItemImage* backArrow_ = nullptr;
    eng::Sprite* language_ = nullptr;
    eng::ParticleSystem* fireworks_ = nullptr;
    eng::Vec2 location_;
    LanguagePopupHolder popup_{lang3};  // the language popup, named by lang3 while this screen lives
};
