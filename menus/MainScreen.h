#pragma once
// The title screen: the title, the mother and the baby with blinking eyes,
// the play button, the music and voice switches and the language button.
#include <string>
#include <vector>

#include "common/LanguageSelection.h"
#include "common/SceneFrame.h"

namespace eng {
class Node;
class Sprite;
class Label;
class ParticleSystem;
class Layer;
}  // namespace eng

// The title picture for a language, or null when the title is a text label.
const char* titlePictureFor(int languageId);
// The title at rest (scale 1, at its place): the language's picture, or else
// a label of `text` (the localised "Dazzle Duo") fitted and wrapped. Autoreleased.
eng::Node* createTitle(int languageId, const std::string& text);

class MainScreen : public SceneFrame<MainScreen> {
public:
    bool init() override;
    const char* className() const override { return "MainScreen"; }

    void charcreate();
    void IdleEffect(float dt = 0);
    void title_sound(float dt = 0);
    void mummy_eyeblink(float dt = 0);
    void baby_eyeblink(float dt = 0);
    void ShowCustPopup(float dt = 0);
    void MultiLanguage_Action();
    void play();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void keyBackClicked() override;

    // Members, for the tests.
    eng::Sprite* playButton() const { return play_; }
    eng::Sprite* musicSwitch() const { return musicSwitch_; }
    eng::Sprite* voiceSwitch() const { return voiceSwitch_; }
    eng::Sprite* languageButton() const { return language_; }
    eng::Sprite* titlePicture() const { return titlePicture_; }
    eng::Label* titleLabel() const { return titleLabel_; }
    bool isTitleLabelInUse() const { return titleIsLabel_; }
    eng::ParticleSystem* playParticles() const { return particles_; }
    eng::Sprite* motherClosedEyes() const { return motherClosedEyes_; }
    eng::Sprite* motherLashes() const { return motherLashes_; }
    eng::Sprite* babyLashes() const { return babyLashes_; }

private:
    void buildTitle();
    // Touches and the back key off, both back on after `seconds`.
    void lockInput(float seconds);
    static eng::FiniteTimeAction* wobble5();
    static eng::FiniteTimeAction* wobble4();

    eng::Sprite* background_ = nullptr;
    eng::Sprite* play_ = nullptr;
    eng::Sprite* musicSwitch_ = nullptr;
    eng::Sprite* language_ = nullptr;
    eng::Sprite* voiceSwitch_ = nullptr;
    eng::Sprite* titlePicture_ = nullptr;
    eng::Label* titleLabel_ = nullptr;
    bool titleIsLabel_ = false;
    eng::ParticleSystem* particles_ = nullptr;
    eng::Layer* motherLayer_ = nullptr;
    eng::Layer* babyLayer_ = nullptr;
    eng::Sprite* motherClosedEyes_ = nullptr;
    eng::Sprite* motherLashes_ = nullptr;
    eng::Sprite* babyLashes_ = nullptr;
    eng::Vec2 location_;
    LanguagePopupHolder popup_{lang};  // the language popup, named by lang while this screen lives
};
