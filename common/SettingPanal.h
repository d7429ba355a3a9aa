#pragma once
// The settings panel every activity scene carries in its top-left corner.
// Closed, it shows one settings button; pressing it flips four more out into
// a row: back to the activity selection, music on/off, voices and effects
// on/off, and share a picture of the scene.
//
// The panel is a layer added to the activity's own layer, which it reaches as
// its parent (a PanelHost): to move the scene's previous-activity button out
// of the row's way while it is open (activities 2 to 4), and to hide the
// scene's own controls while it captures the share picture. The panel layer
// itself never takes touches; each button sits alone in its own menu.
//
// Timing: a press on a button that is still animating is ignored. The row's
// menus take touches 1.0 s after the panel opens, stop on the frame after it
// closes, and stop during a share until the share sheet is asked for, 0.3 s
// after the press. The switches change only this process's volumes (nothing
// is stored).
//
// The share picture goes to "Image_Save.png" in the writable data directory:
// written to a temporary file of its own beside it and renamed over it, so a
// failed save leaves the previous picture whole and no partial file; the share
// sheet is asked for only when the new picture was saved, and is handed that
// picture's bytes too (another instance on the same folder may have saved its
// own by then).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/SoundSwitches.h"
#include "engine/core/Math.h"
#include "engine/scene/Layer.h"

namespace eng {
class Audio;
class Menu;
class MenuItemSprite;
class FiniteTimeAction;
}  // namespace eng
class PanelHost;

class SettingPanal : public eng::Layer {
public:
    static constexpr int kClosed = 1;
    static constexpr int kOpen = 2;
    // The share picture, in the writable data directory.
    static constexpr const char* kShareFile = "Image_Save.png";
    // Where the scene's previous-button menu goes while the panel is open, and back.
    static inline const eng::Vec2 kPreviousMenuOpen{406, 710};
    static inline const eng::Vec2 kPreviousMenuClosed{68, 710};

    static SettingPanal* create();
    bool init() override;
    const char* className() const override { return "SettingPanal"; }

    // Button callbacks.
    void Setting();       // open / close
    void Menu();          // back to the activity selection
    void Sound();         // music switch
    void Sound_effect();  // voice and effects switch
    void Share();         // save the scene's picture, then the host's share sheet

    // 0.3 s after a share press: the row's touches back on, then the share
    // sheet (only when the picture was saved).
    void Sharecall(float dt = 0);
    // 2.0 s after a menu press: the host's more-games button.
    void show_more_button(float dt = 0);
    // Touches of the menu, sound, voice and share menus (never the settings menu).
    void fun_settingTouchOn(float dt = 0);
    void fun_settingTouchOff(float dt = 0);

    // Scenes move the panel off screen while the player drags a tool, and back.
    void hideSettingPanal();
    void showSettingPanal();
    // The dress-up's finishing layout: only the menu and share buttons, for good.
    void isdoneview();
    bool isDone() const { return done_; }

    int state() const { return state_; }
    // Whether the last share saved its picture.
    bool lastShareSaved() const { return lastShareSaved_; }

    eng::MenuItemSprite* settingButton() const { return settingButton_; }
    eng::MenuItemSprite* menuButton() const { return menuButton_; }
    eng::MenuItemSprite* soundButton() const { return soundButton_; }
    eng::MenuItemSprite* voiceButton() const { return voiceButton_; }
    eng::MenuItemSprite* shareButton() const { return shareButton_; }
    eng::Menu* settingMenu() const { return settingMenu_; }
    eng::Menu* menuButtonMenu() const { return menuMenu_; }
    eng::Menu* soundMenu() const { return soundMenu_; }
    eng::Menu* voiceMenu() const { return voiceMenu_; }
    eng::Menu* shareMenu() const { return shareMenu_; }

private:
    // A sound switch (app/SoundSwitches.h) and its pictures on the panel.
    struct Switch {
        SoundSwitch which;
        SoundSwitchPictures pictures;
    };
    static const Switch kMusicSwitch;
    static const Switch kVoiceSwitch;
    // Turns a switch over: squash, flag, picture, volume, and the button
    // sound only when it is now on.
    void flipSwitch(eng::MenuItemSprite* button, const Switch& look);

    // One button alone in its own menu, added to the panel.
    eng::MenuItemSprite* addButton(const char* picture, void (SettingPanal::*press)(), eng::Menu*& menu,
                                   const eng::Vec2& at, int z, float scale);
    // The flip: half a turn while flattening, then half a turn while growing
    // to `scale` (with a little hop unless `hop` is false). `turn` is +1 to
    // open, -1 to close.
    static eng::FiniteTimeAction* flipTo(float scale, float turn, bool hop);
    void flipRow(float scale, float turn);
    void movePreviousButton(const eng::Vec2& to);
    PanelHost* host() const;
    void setButtonsVisible(bool on);
    // Draws the parent layer without the panel and the scene's controls, and
    // saves it. True when the new picture is in place.
    bool capture();

    int state_ = kClosed;
    eng::MenuItemSprite* settingButton_ = nullptr;  // children, through their menus
    eng::MenuItemSprite* menuButton_ = nullptr;
    eng::MenuItemSprite* soundButton_ = nullptr;
    eng::MenuItemSprite* voiceButton_ = nullptr;
    eng::MenuItemSprite* shareButton_ = nullptr;
    eng::Menu* settingMenu_ = nullptr;
    eng::Menu* menuMenu_ = nullptr;
    eng::Menu* soundMenu_ = nullptr;
    eng::Menu* voiceMenu_ = nullptr;
    eng::Menu* shareMenu_ = nullptr;
    bool lastShareSaved_ = false;
    std::shared_ptr<const std::vector<uint8_t>> sharedPicture_;  // the last share's picture, for the host
    bool done_ = false;  // isdoneview has run: the look is finished
};
