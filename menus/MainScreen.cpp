// Index of this file:
// [SECTION] building  the title for the language, the characters, the buttons, init
// [SECTION] idle      the idle sparkle, the blinks, the host's popups
// [SECTION] popup     the language popup, the way on, input locks and wobbles
// [SECTION] touches   play, the switches, the language button, the title
// [SECTION] back key  the popup closed, or the program handed to the host

#include "menus/MainScreen.h"

#include <string_view>

#include "app/ActivityChain.h"
#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/SoundSwitches.h"
#include "app/ZorqMultiLanguageString.h"
#include "bridge/demoClass.h"
#include "common/CharacterPose.h"
#include "common/LanguageSelection.h"
#include "common/SpritePlacement.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Sound.h"
#include "engine/scene/ControlTrace.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace eng;

// ---------------------------------------------------------------- [SECTION] building
const char* titlePictureFor(int languageId) {
    // Null means the language has no title picture. createTitle and buildTitle both ask here, so a
    // language added to the switch gets its picture without any further change.
    switch (languageId) {
    case 2: return "Arabic.png";
    case 10: return "German.png";
    case 13: return "title.png";
    case 15: return "Spanish.png";
    case 19: return "French.png";
    case 21: return "Hindi.png";
    case 26: return "Japanese.png";
    case 29: return "Korean.png";
    case 34: return "Dutch.png";
    case 41: return "Russian.png";
    case 54: return "Chinese(simplified).png";
    default: return nullptr;
    }
}

// The returned node has no parent yet; buildTitle adds it. The text is used only when
// titlePictureFor gives null, so a caller may pass an empty string for a language with a picture.
Node* createTitle(int languageId, const std::string& text) {
    if (const char* picture = titlePictureFor(languageId)) {
        Sprite* title = Sprite::create(picture);
        title->setPosition(310, 560);
        return title;
    }
    Label* title = Label::create(text, "GROBOLD", 140);
    title->setColor(Color3B{255, 0, 127});
    title->setPosition(350, 560);
    title->wrapText(Size(1100, 0));
    title->setDimensions(Size(580, 0));
    // Dressed as the title pictures are: lighter pink at the top, a white rim,
    // a deep pink edge and a soft shadow below, all in proportion to the letters.
    const float size = title->getFontSize();
    // At a font size of 140 the rim is 8.4 wide and the edge 17.4, which leaves 9 units of deep
    // pink showing outside the white.
    const float rim = 0.06f * size, edge = 0.11f * size + 2;
    title->setTopColor(Color3B{255, 115, 185});
    title->setOutlines({{Color3B{115, 0, 57}, edge, Vec2(0, -3.5f), 90},
                        {Color3B{140, 0, 70}, edge, Vec2(), 255},
                        {Color3B{255, 255, 255}, rim, Vec2(), 255}});
    return title;
}

// The text of the main screen's pose file, built into the game by the build.
extern const char* const kMainScreenPoseText;

namespace {

// The sound switches' pictures on this screen.
constexpr SoundSwitchPictures kMusicPictures{"sound-on2.png", "sound-off2.png"};
// The voice switch's pictures go with SoundSwitch::Effects; that is the value to use wherever this
// screen reads or flips it.
constexpr SoundSwitchPictures kVoicePictures{"vocal-on2.png", "vocal-off2.png"};

// The mother and the baby on this screen.
const CharacterPose& mainScreenPose() {
    // Built on the first call and kept for the rest of the run, so references to its parts stay
    // valid between the building and the later blinks.
    static const CharacterPose pose(kMainScreenPoseText, "MainScreenPose.csv");
    return pose;
}

}  // namespace

bool MainScreen::init() {
    if (!Layer::init()) return false;
    audio().stopMusic();
    audio().playMusic("MAIN SCREEN.mp3", true);
    restoreSoundIfOn(SoundSwitch::Music);
    setKeypadEnabled(false);
    setTouchEnabled(false);
    // By 3.2 s play (1.5 + 1.0), the music switch (1.7 + 1.0) and the voice switch (2.1 + 1.0)
    // have arrived; the language button (2.4 + 1.0) still has 0.2 s to slide. The back key returns
    // slightly earlier, at 3.0 s.
    scheduleOnce(&GameLayer::setTouchOn, 3.2f);

    // Runs each time the screen is built, so coming back here discards the look chosen so far and
    // returns which_level to its first value.
    resetLookVariables();
    which_level = firstLevel();

    scheduleOnce(&MainScreen::ShowCustPopup, 1.0f);

    background_ = placeSprite(this, "main_screen_bg.png", {512, 384});

    play_ = Sprite::create("play.png");
    play_->setPosition(280, 280);
    play_->setScale(0);
    addChild(play_, 2);
    // 0.85 by 1.0 is the resting scale of all four buttons. The pulses and wobbles end on it too,
    // so a change here has to be made there as well.
    play_->runAction(Sequence::create(DelayTime::create(1.5f), EaseBackInOut::create(ScaleTo::create(1.0f, 0.85f, 1.0f))));

    language_ = Sprite::create("mulity.png");
    language_->setPosition(1500, 700);
    language_->setScale(0.85f, 1.0f);
    addChild(language_, 2);
    language_->runAction(Sequence::create(DelayTime::create(2.4f), EaseBackIn::create(MoveTo::create(1.0f, Vec2(850, 700)))));

    musicSwitch_ = Sprite::create(kMusicPictures.of(SoundSwitch::Music));
    musicSwitch_->setPosition(140, -115);
    musicSwitch_->setScale(0.85f, 1.0f);
    addChild(musicSwitch_, 2);
    musicSwitch_->runAction(
        Sequence::create(DelayTime::create(1.7f), EaseBackInOut::create(MoveTo::create(1.0f, Vec2(140, 115)))));

    voiceSwitch_ = Sprite::create(kVoicePictures.of(SoundSwitch::Effects));
    voiceSwitch_->setPosition(1300, 700);
    voiceSwitch_->setScale(0.85f, 1.0f);
    addChild(voiceSwitch_, 2);
    voiceSwitch_->runAction(Sequence::create(DelayTime::create(2.1f), EaseBackIn::create(MoveTo::create(1.0f, Vec2(750, 700)))));

    particles_ = ParticleSystem::create("Pink_Star_Particle.plist");
    particles_->setScale(1.0f);
    particles_->setPosition(play_->getPosition());
    addChild(particles_, 10000);
    // Kept silent until play is tapped, when resetSystem starts the burst at the button's place.
    particles_->stopSystem();

    buildTitle();

    scheduleOnce(&MainScreen::IdleEffect, 1.0f);
    scheduleOnce(&MainScreen::title_sound, 0.5f);
    scheduleViewSqueeze();
    scheduleOnce(&GameLayer::key_true, 3.0f);

    charcreate();

    // The mask gives 0, 1, 2 or 3, drawn once per visit: the mother blinks at a fixed interval of
    // 2.5 to 5.5 s, the baby at one of 2.0 to 5.0 s. Separate draws keep the two from always
    // blinking together.
    const float r = static_cast<float>(random32() & 3u);
    const float r2 = static_cast<float>(random32() & 3u);
    schedule(&MainScreen::mummy_eyeblink, 2.5f + r);
    schedule(&MainScreen::baby_eyeblink, 2.0f + r2);

    GoogleAnalytics::post(this, SceneId::Main);
    return true;
}

void MainScreen::buildTitle() {
    // This must be the same test createTitle makes, because the casts below rely on it: a picture
    // comes back as a Sprite, anything else as a Label. Just one of the two title pointers is set,
    // and titleIsLabel_ tells the touch code which.
    const bool picture = titlePictureFor(LanguageID) != nullptr;
    Node* title = createTitle(LanguageID, picture ? std::string() : ZorqMultiLanguageString("Dazzle Duo"));
    if (picture) {
        titlePicture_ = static_cast<Sprite*>(title);
    } else {
        titleLabel_ = static_cast<Label*>(title);
        titleIsLabel_ = true;
    }
    title->setScale(0);
    addChild(title, 2);
    // The title grows to full size while hopping twice, then turns over: its height shrinks to
    // nothing, it passes through zero width upside down, and it comes back upright. The steps take
    // 0.2 + 1.0 + 1.5 = 2.7 s, so it is at rest before touches come on at 3.2 s.
    title->runAction(Sequence::create(
        DelayTime::create(0.2f),
        Spawn::create(Sequence::create(ScaleTo::create(0.5f, 0.5f), ScaleTo::create(0.5f, 1.0f)),
                      JumpBy::create(0.5f, Vec2(0, 0), 100, 2)),
        ScaleTo::create(0.5f, 1.0f, 0.0f), ScaleTo::create(0.5f, 0.0f, -1.0f), ScaleTo::create(0.5f, 1.0f)));
}

void MainScreen::charcreate() {
    // The parts in drawing order; their pictures and places: MainScreenPose.csv.
    struct Part {
        // The key of the part in the pose sheet, looked up together with the character's name.
        const char* name;
        int z;
    };
    // Parts with equal z draw in the order listed. The liner's -1 puts it behind the others
    // although it comes last.
    static const Part mother[] = {
        {"eye_back", 0}, {"body", 0}, {"left_eye", 0}, {"right_eye", 0}, {"eyebrows", 0},
        {"hair", 0},     {"lips", 0}, {"lashes", 0},   {"blink", 0},     {"liner", -1},
    };
    static const Part baby[] = {
        {"eye_back", 0}, {"body", 0}, {"hair", 0},   {"left_eye", 0}, {"right_eye", 0},
        {"lips", 0},     {"eyebrows", 0}, {"lashes", 0}, {"liner", -1},
    };
    const CharacterPose& pose = mainScreenPose();
    motherLayer_ = Layer::create();
    addChild(motherLayer_);
    babyLayer_ = Layer::create();
    addChild(babyLayer_);
    for (const Part& p : mother) {
        const PosePart& part = pose.part("mother", p.name);
        Sprite* s = placeSprite(motherLayer_, part.picture, part.position, p.z);
        // string_view compares the letters; == on the bare char pointers would compare addresses.
        // The closed eyes stay hidden until mummy_eyeblink shows them.
        if (std::string_view(p.name) == "blink") {
            motherClosedEyes_ = s;
            s->setVisible(false);
        } else if (std::string_view(p.name) == "lashes") {
            motherLashes_ = s;
        }
    }
    for (const Part& p : baby) {
        const PosePart& part = pose.part("baby", p.name);
        Sprite* s = placeSprite(babyLayer_, part.picture, part.position, p.z);
        // The baby has no closed-eye sprite of its own: baby_eyeblink swaps the picture of this
        // one, so the pointer must be set before the first blink.
        if (std::string_view(p.name) == "lashes") babyLashes_ = s;
    }
}

// ---------------------------------------------------------------- [SECTION] idle
void MainScreen::IdleEffect(float) {
    // Each call builds a new action, since a running action belongs to one node. The wait comes
    // first, then four steps of 0.1 s, so play pulses every 2.4 s.
    auto pulse = [](float wait) {
        return RepeatForever::create(Sequence::create(DelayTime::create(wait), ScaleTo::create(0.1f, 1.1f),
                                                      ScaleTo::create(0.1f, 1.0f), ScaleTo::create(0.1f, 1.1f),
                                                      ScaleTo::create(0.1f, 0.85f, 1.0f)));
    };
    // The waits count from 1.0 s, when this runs, and keep the first pulse clear of the entrance:
    // play has finished growing at 2.5 s and first pulses at 3.0 s. Shortening a wait could set
    // two scale actions against each other.
    play_->runAction(pulse(2.0f));
    language_->runAction(pulse(5.3f));
    voiceSwitch_->runAction(pulse(2.3f));
    musicSwitch_->runAction(pulse(4.3f));
}

void MainScreen::title_sound(float) { audio().playEffect("DAZZLE DUO.mp3"); }

void MainScreen::mummy_eyeblink(float) {
    const float x = 2.0f + static_cast<float>(random32() % 3u);
    // Lids and lashes trade places for the same 0.5 s; change both durations together, or the eye
    // shows both or neither for a moment.
    motherClosedEyes_->runAction(
        Sequence::create(Show::create(), DelayTime::create(0.5f), Hide::create(), DelayTime::create(x)));
    motherLashes_->runAction(
        Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create(), DelayTime::create(x)));
}

void MainScreen::baby_eyeblink(float) {
    const CharacterPose& pose = mainScreenPose();
    const std::string& open = pose.part("baby", "lashes").picture;
    // Three frames of 0.15 s: open, closed, open. Ending on the open picture leaves the lashes
    // right however the animation finishes.
    Animation* blink = Animation::create({open, pose.part("baby", "blink").picture, open}, 0.15f);
    // When no action can be made from the pictures, this blink is skipped.
    if (Animate* a = Animate::create(blink)) babyLashes_->runAction(a);
}

void MainScreen::ShowCustPopup(float) {
    demoClass::ZORQPromotion_ShowMoreButton();
    demoClass::ZORQPromotion_ShowHomeScreenPopup(true);
}

// ---------------------------------------------------------------- [SECTION] popup
void MainScreen::MultiLanguage_Action() {
    // Runs 0.4 s after the tap on the language button, at the end of its wobble and still within
    // the 2 s input lock.
    demoClass::ZORQPromotion_ShowHomeScreenPopup(false);
    popup_.open(this, 100);
}

void MainScreen::play() { goToScene(SceneId::ActivitySelection); }

void MainScreen::lockInput(float seconds) {
    // Touches and the back key go off at once and come back together. The 2 s used by the callers
    // outlast the wobble before the scene change or the popup, so a second tap cannot start either
    // twice.
    setTouchEnabled(false);
    setKeypadEnabled(false);
    scheduleOnce(&GameLayer::setTouchOn, seconds);
    scheduleOnce(&GameLayer::key_true, seconds);
}

FiniteTimeAction* MainScreen::wobble5() {
    // Takes 0.5 s, which is also how long play waits before the scene changes. The last step
    // restores the buttons' resting scale; without it they would stay stretched.
    return Sequence::create(ScaleTo::create(0.1f, 1.1f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.1f),
                            ScaleTo::create(0.1f, 1.1f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.1f),
                            ScaleTo::create(0.1f, 0.85f, 1.0f));
}

FiniteTimeAction* MainScreen::wobble4() {
    // One squash fewer than wobble5, so 0.4 s, ending on the same resting scale.
    return Sequence::create(ScaleTo::create(0.1f, 1.1f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.1f),
                            ScaleTo::create(0.1f, 1.1f, 1.0f), ScaleTo::create(0.1f, 0.85f, 1.0f));
}

// ---------------------------------------------------------------- [SECTION] touches
void MainScreen::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // The buttons' bounding boxes are in this layer's coordinates, so the touch is converted
    // before it is compared. The position is stored even while the language popup is open; only
    // the buttons below are shut off.
    location_ = convertToNodeSpace(touches.front()->getLocation());
    if (isMultiLanguagePopupOpen) return;
    const Vec2 p = location_;

    // The tests run in order and each hit returns, so where boxes overlap the earlier control
    // wins.
    if (play_->boundingBox().containsPoint(p)) {
        eng::traceControl("button", play_->getFileName());
        demoClass::ZORQPromotion_ShowHomeScreenPopup(false);
        lockInput(2.0f);
        particles_->resetSystem();
        audio().playEffect("particle 2.mp3");
        // The scene change waits for the wobble, so the button is seen to react first.
        play_->runAction(Sequence::create(wobble5(), CallFunc::create([this] { play(); })));
        return;
    }
    if (musicSwitch_->boundingBox().containsPoint(p)) {
        eng::traceControl("button", musicSwitch_->getFileName());
        audio().playEffect("Other button.mp3");
        musicSwitch_->runAction(wobble5());
        flipSoundSwitch(SoundSwitch::Music);
        // The picture is chosen after the flip, so it shows the new state; before it, the button
        // would show the old one. No input lock here: the switch can be tapped again at once.
        musicSwitch_->setTexture(kMusicPictures.of(SoundSwitch::Music));
        return;
    }
    if (voiceSwitch_->boundingBox().containsPoint(p)) {
        eng::traceControl("button", voiceSwitch_->getFileName());
        // Requested before the flip, so the click goes by the setting in force before this tap.
        audio().playEffect("Other button.mp3");
        voiceSwitch_->runAction(wobble4());
        flipSoundSwitch(SoundSwitch::Effects);
        voiceSwitch_->setTexture(kVoicePictures.of(SoundSwitch::Effects));
        return;
    }
    if (language_->boundingBox().containsPoint(p)) {
        if (isopen_multi_lang) return;
        eng::traceControl("button", language_->getFileName());
        // Set at the tap, not when the popup appears, so the flag already covers the 0.4 s of
        // wobble in between. keyBackClicked reads it too.
        isopen_multi_lang = 1;
        islevel = 0.0f;
        lockInput(2.0f);
        audio().playEffect("Other button.mp3");
        demoClass::ZORQPromotion_HideMoreButton();
        language_->runAction(Sequence::create(wobble4(), CallFunc::create([this] { MultiLanguage_Action(); })));
        return;
    }
    Node* title = titleIsLabel_ ? static_cast<Node*>(titleLabel_) : static_cast<Node*>(titlePicture_);
    // The opacity doubles as a busy flag: 253 looks the same as 255 but fails this test, so the
    // title ignores taps for 3 s and its spoken name is not started over itself.
    if (title && title->boundingBox().containsPoint(p) && title->getOpacity() == 255) {
        eng::traceControl("button", "title");
        title->setOpacity(253);
        title->runAction(Sequence::create(DelayTime::create(3.0f), CallFuncN::create([](Node* n) { n->setOpacity(255); })));
        audio().playEffect("DAZZLE DUO.mp3");
        // The title rests at 1.0 by 1.0, unlike the buttons, so wobble5 would leave it narrowed.
        title->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f, 0.9f), ScaleTo::create(0.1f, 0.9f, 1.1f),
                                          ScaleTo::create(0.1f, 1.1f, 0.9f), ScaleTo::create(0.1f, 0.9f, 1.1f),
                                          ScaleTo::create(0.1f, 1.0f, 1.0f)));
    }
}

void MainScreen::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (!touches.empty()) location_ = convertToNodeSpace(touches.front()->getLocation());
}

void MainScreen::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    location_ = convertToNodeSpace(touches.front()->getLocation());
    log("ccp(POSX*%2.0f,POSY*%2.0f)", location_.x, location_.y);
}

// ---------------------------------------------------------------- [SECTION] back key
void MainScreen::keyBackClicked() {
    // An open popup takes the back key first, and the screen stays. Keys are locked for 2 s from
    // the language tap, longer than the 0.4 s before the popup opens, so it is up by the time this
    // can run.
    if (isopen_multi_lang == 1) {
        popup_.closeByBackKey(this, true);
        return;
    }
    log("first time issfjsf......");
    demoClass::MainScreen_BackKey();
    log("Back Key Click");
}
