// Index of this file:
// [SECTION] building    the switches' looks, the buttons, init
// [SECTION] animations  the flips of the row, the previous button moved aside
// [SECTION] toggle      opening and closing, the row's touches
// [SECTION] switches    music, and voices with effects
// [SECTION] menu        back to the activity selection
// [SECTION] layouts     off screen and back, the dress-up's finishing layout
// [SECTION] share       the share picture and the share sheet

#include "common/SettingPanal.h"

#include <memory>
#include <vector>

#include "app/Globals.h"
#include "bridge/demoClass.h"
#include "common/ButtonSquash.h"
#include "common/PanelHost.h"
#include "common/TransitionRoundFade.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/platform/Files.h"
#include "engine/platform/Sound.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using eng::Vec2;

namespace {

// The row, in the panel's own space (the panel is shifted 64 points left and
// squeezed to 0.85 wide about the window centre, so x shows at 448 + 0.85 (x - 512)).
constexpr float kPanelShiftX = -64;
constexpr float kPanelSqueezeX = 0.85f;
constexpr float kRowY = 710;
// Buttons stand 95 points apart in panel space, about 81 on screen: the settings button at 70
// shows near 72 and the share button at 450 near 395.
constexpr float kSettingX = 70;
const Vec2 kMenuAt{165, kRowY};
const Vec2 kSoundAt{260, kRowY};
const Vec2 kVoiceAt{355, kRowY};
const Vec2 kShareAt{450, kRowY};
// The finishing layout of the dress-up.
const Vec2 kDoneMenuAt{80, kRowY};
const Vec2 kDoneShareAt{180, kRowY};
// Off screen, for hideSettingPanal.
constexpr float kHiddenX = 10000;

constexpr int kSettingZ = 499;
constexpr int kMenuZ = 502;
constexpr int kSoundZ = 503;
constexpr int kVoiceZ = 503;
constexpr int kShareZ = 504;

// Start delays of the row's flips after the settings button's own.
constexpr float kMenuDelay = 0.1f;
constexpr float kSoundDelay = 0.2f;
constexpr float kVoiceDelay = 0.2f;
constexpr float kShareDelay = 0.3f;
// The last flip to finish is the share button's, at 0.3 + 0.3 + 0.2 = 0.8 s, so touches come on
// when the opened row stands still.
constexpr float kTouchOnAfterOpening = 1.0f;
// This is shorter than the squash of 5 x 0.15 = 0.75 s, so the row takes touches again while the
// share button is still moving.
constexpr float kShareCallDelay = 0.3f;
constexpr float kMenuTransition = 2.5f;
// It must stay below the 2.5 s transition, so that the timer is due while the panel's scene is
// still on stage.
constexpr float kMoreButtonDelay = 2.0f;


// Flips and squashes run on the button item and not on its menu, so pass the item here.
bool animating(const eng::Node* n) { return n->getNumberOfRunningActions() > 0; }

void setPicture(eng::MenuItemSprite* item, const char* file) { item->setNormalImage(eng::Sprite::create(file)); }

// The fixed temporary name older versions wrote the picture under first.
constexpr const char* kOldShareTempFile = "Image_Save.png.part";

}  // namespace

// ---------------------------------------------------------------- [SECTION] building

// Voices are sound effects, so the voice switch silences them too.
const SettingPanal::Switch SettingPanal::kMusicSwitch{SoundSwitch::Music, {"btn_sound_on.png", "btn_sound_off.png"}};
const SettingPanal::Switch SettingPanal::kVoiceSwitch{SoundSwitch::Effects, {"btn_micon.png", "btn_micof.png"}};

SettingPanal* SettingPanal::create() { return eng::createAuto<SettingPanal>(); }

// Gives every button a menu of its own, so that each can be moved and have its touches switched
// separately. The item is returned and its menu comes back through the reference. The callback
// holds a plain pointer to the panel, which is the menu's parent.
eng::MenuItemSprite* SettingPanal::addButton(const char* picture, void (SettingPanal::*press)(), eng::Menu*& menu,
                                             const Vec2& at, int z, float scale) {
    auto* item = eng::MenuItemSprite::create(eng::Sprite::create(picture), nullptr,
                                             [this, press](eng::Node*) { (this->*press)(); });
    item->setScale(scale);
    menu = eng::Menu::create(item, nullptr);
    menu->setPosition(at);
    addChild(menu, z);
    return item;
}

bool SettingPanal::init() {
    if (!eng::Layer::init()) return false;
    state_ = kClosed;
    issettingverticle = true;
    setPositionX(getPositionX() + kPanelShiftX);
    setScaleX(getScaleX() * kPanelSqueezeX);

    settingButton_ = addButton("btn_setting.png", &SettingPanal::Setting, settingMenu_, Vec2(kSettingX, kRowY),
                               kSettingZ, 1.0f);
    menuButton_ = addButton("btn_menu.png", &SettingPanal::Menu, menuMenu_, kMenuAt, kMenuZ, 0.0f);
    soundButton_ = addButton(kMusicSwitch.pictures.of(kMusicSwitch.which), &SettingPanal::Sound, soundMenu_, kSoundAt, kSoundZ, 0.0f);
    voiceButton_ = addButton(kVoiceSwitch.pictures.of(kVoiceSwitch.which), &SettingPanal::Sound_effect, voiceMenu_, kVoiceAt, kVoiceZ, 0.0f);
    shareButton_ = addButton("btn_share.png", &SettingPanal::Share, shareMenu_, kShareAt, kShareZ, 0.0f);
    fun_settingTouchOff();

    applySoundSwitch(kMusicSwitch.which);
    applySoundSwitch(kVoiceSwitch.which);
    return true;
}

// ---------------------------------------------------------------- [SECTION] animations

eng::FiniteTimeAction* SettingPanal::flipTo(float scale, float turn, bool hop) {
    using namespace eng;
    // turn is +1 or -1 and sets the direction of both half turns. This half ends at full width and
    // 0.05 height whatever the starting scale, so a button hidden at scale 0 first appears as a
    // thin line. The second half then grows it to scale, or shrinks it away when scale is 0.
    auto* flatten = Spawn::create(RotateBy::create(0.3f, 180 * turn), ScaleTo::create(0.3f, 1.0f, 0.05f), nullptr);
    // The jump has no displacement, so after three hops of 10 points the button lands where it
    // stood.
    auto* grow = hop ? Spawn::create(EaseBackInOut::create(ScaleTo::create(0.2f, scale)),
                                     JumpBy::create(0.2f, Vec2(0, 0), 10, 3), RotateBy::create(0.2f, 180 * turn), nullptr)
                     : Spawn::create(EaseBackInOut::create(ScaleTo::create(0.2f, scale)),
                                     RotateBy::create(0.2f, 180 * turn), nullptr);
    // Upright again at exactly 0 (two half turns leave it at 360).
    return Sequence::create(flatten, grow, CallFuncN::create([](Node* n) { n->setRotation(0); }), nullptr);
}

void SettingPanal::flipRow(float scale, float turn) {
    using namespace eng;
    // The settings button ends at scale 1 in both directions, since it must remain visible to open
    // the row again. Each button gets a newly built action, because one action object cannot drive
    // several nodes.
    settingButton_->runAction(flipTo(1.0f, turn, true));
    menuButton_->runAction(Sequence::create(DelayTime::create(kMenuDelay), flipTo(scale, turn, false), nullptr));
    soundButton_->runAction(Sequence::create(DelayTime::create(kSoundDelay), flipTo(scale, turn, true), nullptr));
    voiceButton_->runAction(Sequence::create(DelayTime::create(kVoiceDelay), flipTo(scale, turn, true), nullptr));
    shareButton_->runAction(Sequence::create(DelayTime::create(kShareDelay), flipTo(scale, turn, true), nullptr));
}

// Gives null when the panel has no parent or the parent is not a PanelHost, so callers must check
// the result.
PanelHost* SettingPanal::host() const { return dynamic_cast<PanelHost*>(getParent()); }

void SettingPanal::movePreviousButton(const Vec2& to) {
    PanelHost* h = host();
    eng::Node* previous = h ? h->previousButtonMenu() : nullptr;
    if (!previous) return;  // the salons have none
    using namespace eng;
    previous->runAction(Sequence::create(Hide::create(), Place::create(to), DelayTime::create(1.0f), Show::create(),
                                         nullptr));
}

// ---------------------------------------------------------------- [SECTION] toggle

void SettingPanal::Setting() {
    // The settings button's own flip takes 0.5 s, and a press during that time is ignored.
    if (animating(settingButton_)) return;
    for (eng::Node* n : {static_cast<eng::Node*>(settingMenu_), static_cast<eng::Node*>(soundMenu_),
                         static_cast<eng::Node*>(voiceMenu_), static_cast<eng::Node*>(shareMenu_),
                         static_cast<eng::Node*>(menuMenu_), static_cast<eng::Node*>(menuButton_)})
        n->stopAllActions();

    if (state_ == kClosed) {
        eng::audio().playEffect(kButtonSound);
        state_ = kOpen;
        flipRow(1.0f, +1);
        movePreviousButton(kPreviousMenuOpen);
        unschedule(&SettingPanal::fun_settingTouchOn);
        scheduleOnce(&SettingPanal::fun_settingTouchOn, kTouchOnAfterOpening);
    } else if (state_ == kOpen) {
        eng::audio().playEffect(kButtonSound);
        state_ = kClosed;
        flipRow(0.0f, -1);
        movePreviousButton(kPreviousMenuClosed);
        // A row closed within 1.0 s of opening still has its touch-on pending. Without this the
        // timer would fire later and let the folded buttons take touches.
        unschedule(&SettingPanal::fun_settingTouchOn);
        unschedule(&SettingPanal::fun_settingTouchOff);
        scheduleOnce(&SettingPanal::fun_settingTouchOff, 0);
    }
}

void SettingPanal::fun_settingTouchOn(float) {
    // settingMenu_ is left out here and in fun_settingTouchOff, so a closed row can still be
    // opened.
    for (eng::Menu* m : {menuMenu_, soundMenu_, voiceMenu_, shareMenu_}) m->setTouchEnabled(true);
}

void SettingPanal::fun_settingTouchOff(float) {
    for (eng::Menu* m : {menuMenu_, soundMenu_, voiceMenu_, shareMenu_}) m->setTouchEnabled(false);
}

// ---------------------------------------------------------------- [SECTION] switches

void SettingPanal::Sound() { flipSwitch(soundButton_, kMusicSwitch); }

void SettingPanal::Sound_effect() { flipSwitch(voiceButton_, kVoiceSwitch); }

void SettingPanal::flipSwitch(eng::MenuItemSprite* button, const Switch& look) {
    if (animating(button)) return;
    button->runAction(buttonSquash());
    const bool on = flipSoundSwitch(look.which);
    setPicture(button, look.pictures.of(look.which));
    if (on) eng::audio().playEffect(kButtonSound);
}

// ---------------------------------------------------------------- [SECTION] menu

void SettingPanal::Menu() {
    if (animating(menuButton_)) return;
    // The scene (the panel with it) stops what it had pending first: the
    // press below and the more-games call belong to the way out.
    if (PanelHost* h = host()) h->panelLeavesScene();
    stopAllActions();
    eng::audio().stopAllEffects();
    eng::audio().playEffect(kButtonSound);
    menuMenu_->setTouchEnabled(false);
    menuButton_->runAction(buttonSquash());
    state_ = kClosed;
    replaceWithRoundFade(SceneId::ActivitySelection, kMenuTransition);
    scheduleOnce(&SettingPanal::show_more_button, kMoreButtonDelay);
}

void SettingPanal::show_more_button(float) { demoClass::ZORQPromotion_ShowMoreButton(); }

// ---------------------------------------------------------------- [SECTION] layouts

void SettingPanal::hideSettingPanal() {
    // Only x changes, so the row height is kept and showSettingPanal can bring the settings menu
    // back by x alone. state_, scales and visibility stay as they were.
    for (eng::Menu* m : {settingMenu_, menuMenu_, shareMenu_, soundMenu_, voiceMenu_}) m->setPositionX(kHiddenX);
}

// Puts back the ordinary layout, also for the menu and share buttons that isdoneview moved. It
// does not make hidden buttons visible.
void SettingPanal::showSettingPanal() {
    settingMenu_->setPositionX(kSettingX);
    menuMenu_->setPosition(kMenuAt);
    soundMenu_->setPosition(kSoundAt);
    voiceMenu_->setPosition(kVoiceAt);
    shareMenu_->setPosition(kShareAt);
}

void SettingPanal::isdoneview() {
    done_ = true;
    setButtonsVisible(false);
    menuButton_->setVisible(true);
    shareButton_->setVisible(true);
    menuMenu_->setTouchEnabled(true);
    shareMenu_->setTouchEnabled(true);
    menuMenu_->setPosition(kDoneMenuAt);
    shareMenu_->setPosition(kDoneShareAt);
    using namespace eng;
    menuButton_->runAction(Sequence::create(DelayTime::create(0.1f), flipTo(1.0f, +1, false), nullptr));
    shareButton_->runAction(Sequence::create(DelayTime::create(0.1f), flipTo(1.0f, +1, true), nullptr));
}

void SettingPanal::setButtonsVisible(bool on) {
    for (eng::MenuItemSprite* b : {shareButton_, soundButton_, menuButton_, voiceButton_, settingButton_})
        b->setVisible(on);
}

// ---------------------------------------------------------------- [SECTION] share

void SettingPanal::Share() {
    // A second press while the first still squashes changes nothing: turning
    // the row off then would leave it dead, its Sharecall having run already.
    if (animating(shareButton_)) return;
    fun_settingTouchOff();
    shareButton_->runAction(buttonSquash());
    // Sharecall is booked before the capture and does not depend on its result, so a failed
    // picture still gives the row its touches back. The capture finishes within this press, so
    // lastShareSaved_ is set before Sharecall reads it.
    scheduleOnce(&SettingPanal::Sharecall, kShareCallDelay);
    eng::audio().playEffect(kButtonSound);
    lastShareSaved_ = capture();
}

bool SettingPanal::capture() {
    auto* scene = dynamic_cast<eng::Layer*>(getParent());
    if (!scene) return false;

    const eng::Size win = eng::Director::instance().getWinSize();
    // Only what the sprites still hold stays loaded while the picture is made.
    eng::TextureCache::instance().removeAllTextures();
    eng::RenderTexture* picture = eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!picture) {
        eng::log("Image Capture Failed: no picture of %.0f x %.0f", win.width, win.height);
        return false;
    }
    picture->setPosition(win.width / 2, win.height / 2);

    // Which buttons show is the layout's business: the ones hidden here come back as they were.
    const bool shown[] = {shareButton_->isVisible(), soundButton_->isVisible(), menuButton_->isVisible(),
                          voiceButton_->isVisible(), settingButton_->isVisible()};
    setButtonsVisible(false);
    PanelHost* h = host();
    if (h) h->hideForCapture();

    const float sx = scene->getScaleX(), sy = scene->getScaleY();
    scene->setScale(1.0f, 1.0f);
    picture->begin();
    picture->visit(scene);
    picture->end();
    scene->setScale(sx, sy);

    int i = 0;
    for (eng::MenuItemSprite* b : {shareButton_, soundButton_, menuButton_, voiceButton_, settingButton_})
        b->setVisible(shown[i++]);
    if (h) h->restoreAfterCapture();

    // Written to a temporary of its own beside the old picture and renamed
    // over it: the host never shares a half-written file, a failed save keeps
    // the previous one, and other instances on the same data folder never
    // write into this one's temporary.
    const std::string target = eng::dataPath(kShareFile);
    std::vector<uint8_t> png;
    std::string why;
    if (!picture->toPng(png, why)) {
        eng::log("Image Capture Failed: no picture to save (%s)", why.c_str());
        return false;
    }
    eng::removeStaleTemporaries(target, kOldShareTempFile);
    if (!eng::writeFileAtomically(target, png.data(), png.size(), why)) {
        eng::log("Image Capture Failed: could not save %s (%s)", target.c_str(), why.c_str());
        return false;
    }
    // What the host is handed: this share's picture, whatever another
    // instance saves under the same name before the share sheet opens.
    sharedPicture_ = std::make_shared<const std::vector<uint8_t>>(std::move(png));
    eng::log("Image Captured Successfully");
    return true;
}

void SettingPanal::Sharecall(float) {
    fun_settingTouchOn();
    if (lastShareSaved_) demoClass::Open_Share_Sheet(std::move(sharedPicture_));
    sharedPicture_.reset();
}
