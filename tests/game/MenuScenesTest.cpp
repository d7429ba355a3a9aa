// The splash, the main screen, the activity selection and the character
// selection, driven frame by frame as the host drives them.
#include <gtest/gtest.h>

#include "GameTestUtil.h"
#include "app/Globals.h"
#include "app/SoundSwitches.h"
#include "common/LanguageSelection.h"
#include "common/TransitionRoundFade.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "menus/MainScreen.h"
#include "menus/SplashScreen.h"
#include "menus/charcater_selection.h"
#include "menus/level_screen.h"

using gametest::GameTest;

namespace {

// Popups that are children of a screen.
int popupsOn(eng::Node* screen) {
    // Counts direct children only, and screen must not be null.
    int n = 0;
    for (eng::Node* c : screen->getChildren())
        if (dynamic_cast<LanguageSelection*>(c)) ++n;
    return n;
}

}  // namespace

// ---------------------------------------------------------------- splash

class SplashTest : public GameTest {};

// The change is due at 0.5 s. The first run ends before it and the second carries the time past
// it, while the touches in between neither hasten nor delay it.
TEST_F(SplashTest, HandsOverToTheMainScreenAfterHalfASecondWithoutTransition) {
    start(SplashScreen::scene());
    EXPECT_EQ(runningName(), "SplashScreen");
    // The whole list is compared, so an extra call or a different order fails as well.
    EXPECT_EQ(takeHostCalls(), (std::vector<std::string>{"hideMore", "mainScreenFalse"}));
    // Touches change nothing.
    tap(512, 384);
    tap(100, 100);
    run(0.4);
    EXPECT_EQ(runningName(), "SplashScreen");
    run(0.15);
    EXPECT_EQ(runningName(), "MainScreen");
    EXPECT_FALSE(inTransition());
    EXPECT_EQ(count({"\"ev\":\"scene\"", "MainScreen"}), 1u);
    // The splash posts no hit of its own.
    EXPECT_EQ(count({"\"http\""}), 1u);
    // Together with the total of one above, this shows that the single hit belongs to the main
    // screen.
    EXPECT_EQ(count({"\"http\"", "cd=DZDU_mainScreen"}), 1u);
}

class SplashWithoutPicturesTest : public GameTest {
protected:
    // A folder without pictures, so the splash cannot load its own.
    std::string resourcesDir() override { return emptyResources_.path(); }
};

// The hand-over depends on time and not on the picture: the missing file is logged and the main
// screen follows all the same.
TEST_F(SplashWithoutPicturesTest, StillLeadsToTheMainScreen) {
    start(SplashScreen::scene());
    run(0.6);
    EXPECT_EQ(runningName(), "MainScreen");
    EXPECT_GE(count({"\"log\"", "splash_bramblo.png"}), 1u);
}

// ---------------------------------------------------------------- main screen

class MainScreenTest : public GameTest {
protected:
    // The pointer is good for the screen that runs now. Another start or a scene change replaces
    // that screen, so a test has to fetch the new one or hold the old one with a RefPtr.
    MainScreen* startMain() {
        start(MainScreen::scene());
        return running<MainScreen>();
    }
};

TEST_F(MainScreenTest, PostsOneHitPerEntry) {
    startMain();
    run(0.1);
    EXPECT_EQ(count({"\"http\"", "\"GET\"", "cd=DZDU_mainScreen&qt=2500&z=185"}), 1u);
    // A second entry adds a second hit; nothing is forgotten in between, so the count goes from 1
    // to 2.
    startMain();
    EXPECT_EQ(count({"\"http\"", "cd=DZDU_mainScreen"}), 2u);
}

TEST_F(MainScreenTest, TitleFollowsTheLanguage) {
    struct Case {
        const char* device;
        int id;
        const char* picture;  // null: the text label
    } cases[] = {
        {"en", 13, "title.png"},   {"fr", 19, "French.png"},  {"de", 10, "German.png"},
        {"ar", 2, "Arabic.png"},   {"zh", 54, "Chinese(simplified).png"}, {"ko", 29, "Korean.png"},
        {"it", 25, nullptr},       {"pt", 38, nullptr},       {"ad", 0, nullptr},
    };
    for (const Case& c : cases) {
        host_->language = c.device;
        // Kept in step with the device language, so the screen meets the same language from either
        // source.
        LanguageID = c.id;
        MainScreen* m = startMain();
        ASSERT_NE(m, nullptr);
        // Exactly one kind of title exists at a time and the other accessor gives null. The
        // languages without a picture of their own get the text label.
        if (c.picture) {
            ASSERT_NE(m->titlePicture(), nullptr) << c.device;
            EXPECT_EQ(m->titlePicture()->getFileName(), c.picture);
            EXPECT_EQ(m->titlePicture()->getPosition(), eng::Vec2(310, 560));
            EXPECT_FALSE(m->isTitleLabelInUse());
            EXPECT_EQ(m->titleLabel(), nullptr);
        } else {
            ASSERT_NE(m->titleLabel(), nullptr) << c.device;
            EXPECT_TRUE(m->isTitleLabelInUse());
            EXPECT_EQ(m->titlePicture(), nullptr);
            EXPECT_EQ(m->titleLabel()->getPosition(), eng::Vec2(350, 560));
            EXPECT_EQ(m->titleLabel()->getColor(), (eng::Color3B{255, 0, 127}));
            EXPECT_EQ(m->titleLabel()->getDimensions().width, 580);
            // 140 is a ceiling. The actual size may be smaller, which is why the outline below is
            // measured against the label's own font size.
            EXPECT_LE(m->titleLabel()->getFontSize(), 140);
            // The label wears the title pictures' white rim inside a deep
            // pink edge, the edge as wide as theirs for its letters' size.
            const auto& rings = m->titleLabel()->getOutlines();
            ASSERT_EQ(rings.size(), 3u);
            // The white ring is the narrower one, so it shows inside the pink edge.
            EXPECT_EQ(rings.back().color, (eng::Color3B{255, 255, 255}));
            EXPECT_EQ(rings[1].color, (eng::Color3B{140, 0, 70}));
            // The edge grows with the letters: 0.11 of the font size plus 2, which is 13 for size
            // 100 and 17.4 for size 140.
            EXPECT_NEAR(rings[1].width, 0.11f * m->titleLabel()->getFontSize() + 2, 0.01f);
            EXPECT_LT(rings.back().width, rings[1].width);
            // Showing the title must not change the language in use.
            EXPECT_EQ(LanguageID, c.id);
        }
    }
    // The lookup itself gives null for a language without a picture (25, as for "it" above), and
    // callers have to check for that.
    EXPECT_EQ(titlePictureFor(25), nullptr);
    EXPECT_STREQ(titlePictureFor(21), "Hindi.png");
}

TEST_F(MainScreenTest, EntryResetsTheLookAndTheActivity) {
    // All values set here differ from the ones expected after the entry, so a variable left out of
    // the reset is noticed.
    which_level = 4;
    var_eyeBall = var_eyeLiner = var_eyeLance = var_eyeBraow = var_lips = 3;
    var_faceBlush = var_eyeShadow = 2;
    ph3_mummy_hair = ph3_baby_hair = ph3_mummy_dress = ph3_baby_dress = 4;
    ph3_muumy_neckless = ph3_mummy_cloth_up = 2;
    startMain();
    EXPECT_EQ(which_level, 1);
    // The reset has two groups with different start values: these go back to 1, the ones in the
    // next loop to 6.
    for (int v : {var_eyeBall, var_eyeLiner, var_eyeLance, var_eyeBraow, var_lips, ph3_mummy_hair, ph3_baby_hair,
                  ph3_mummy_dress, ph3_baby_dress})
        EXPECT_EQ(v, 1);
    for (int v : {var_faceBlush, var_eyeShadow, ph3_muumy_neckless, ph3_mummy_cloth_up}) EXPECT_EQ(v, 6);
}

TEST_F(MainScreenTest, ButtonsEnterAndTouchesStartAfterTheirTimes) {
    MainScreen* m = startMain();
    EXPECT_FALSE(m->isTouchEnabled());
    EXPECT_FALSE(m->isKeypadEnabled());
    // The back key comes first, at about 3 s, and touches follow by 3.25 s. Between the two the
    // keypad works while touches are still ignored, and the three runs stop on either side of
    // these moments.
    run(3.05);
    EXPECT_TRUE(m->isKeypadEnabled());
    EXPECT_FALSE(m->isTouchEnabled());
    run(0.2);
    EXPECT_TRUE(m->isTouchEnabled());
    run(0.2);  // the last entrance ends at 3.4 s
    EXPECT_EQ(m->languageButton()->getPosition(), eng::Vec2(850, 700));
    EXPECT_EQ(m->voiceSwitch()->getPosition(), eng::Vec2(750, 700));
    EXPECT_EQ(m->musicSwitch()->getPosition(), eng::Vec2(140, 115));
    // The particles are in place from the start but stay inactive until the play button is tapped.
    EXPECT_FALSE(m->playParticles()->isActive());
    EXPECT_EQ(m->playParticles()->getPosition(), eng::Vec2(280, 280));
    // The welcome and the host's main-screen flag.
    EXPECT_EQ(count({"\"sfx\"", "DAZZLE DUO.mp3"}), 1u);
    EXPECT_EQ(count({"\"host\"", "showMore"}), 1u);
    EXPECT_EQ(count({"\"host\"", "mainScreenTrue"}), 1u);
}

TEST_F(MainScreenTest, BackKeyWaitsThreeSecondsThenGoesToTheHost) {
    startMain();
    run(2.9);
    // Pressed at 2.9 s, too early. The count stays at 0 here and reaches only 1 after the second
    // press, so the early one is dropped and not kept for later.
    back();
    EXPECT_EQ(count({"\"host\"", "getInstance"}), 0u);
    run(0.2);
    back();
    EXPECT_EQ(count({"\"host\"", "getInstance"}), 1u);
    EXPECT_EQ(count({"\"log\"", "first time issfjsf......"}), 1u);
    EXPECT_EQ(count({"\"log\"", "Back Key Click"}), 1u);
    EXPECT_EQ(runningName(), "MainScreen");
}

TEST_F(MainScreenTest, LanguageButtonOpensOnePopupAndTheBackKeyClosesOnlyIt) {
    MainScreen* m = startMain();
    run(3.3);
    // The entry has sent host calls of its own, which would spoil the counts below.
    forget();
    tapNode(m->languageButton());
    tapNode(m->languageButton());  // touches are off now
    run(0.5);
    // Two taps but one popup: opening it switches off the touches of the screen beneath.
    EXPECT_EQ(popupsOn(m), 1);
    EXPECT_EQ(isopen_multi_lang, 1);
    // 0 marks a popup opened from the main screen; the activity and character selections set it to
    // 1.
    EXPECT_EQ(islevel, 0.0f);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(count({"\"host\"", "hideMore"}), 2u);  // the button and the popup
    EXPECT_EQ(count({"\"host\"", "mainScreenFalse"}), 1u);
    // With the 0.5 s above this makes 2.1 s.
    run(1.6);  // the 2 s input lock
    forget();
    back();
    frame();
    EXPECT_EQ(popupsOn(m), 0);
    EXPECT_EQ(lang, nullptr);
    EXPECT_EQ(isopen_multi_lang, 0);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(count({"\"host\"", "mainScreenTrue"}), 1u);
    EXPECT_EQ(count({"\"host\"", "showMore"}), 1u);
    EXPECT_EQ(count({"\"log\"", "isopen_multi_lang_main"}), 1u);
    // The popup uses up the key press. On the bare main screen the same key would have gone to the
    // host.
    EXPECT_EQ(count({"\"host\"", "getInstance"}), 0u);
    EXPECT_EQ(runningName(), "MainScreen");
}

TEST_F(MainScreenTest, TitleSpeaksAtMostOnceEveryThreeSeconds) {
    MainScreen* m = startMain();
    run(3.3);
    // The title is a picture or a label depending on the language. The cast gives both branches
    // one pointer type, which the conditional needs.
    eng::Node* title = m->titlePicture() ? static_cast<eng::Node*>(m->titlePicture()) : m->titleLabel();
    // The welcome plays the same file during the entry and would otherwise be counted too.
    forget();
    tapNode(title);
    EXPECT_EQ(count({"\"sfx\"", "DAZZLE DUO.mp3"}), 1u);
    // The opacity drops by a barely visible 2 while the title is resting and is back at 255 once
    // it may speak again.
    EXPECT_EQ(title->getOpacity(), 253);
    run(1.0);
    tapNode(title);
    EXPECT_EQ(count({"\"sfx\"", "DAZZLE DUO.mp3"}), 1u);
    // 1.0 s and 2.1 s add up to just over the 3 s pause; the tap in the middle of it plays
    // nothing.
    run(2.1);
    EXPECT_EQ(title->getOpacity(), 255);
    tapNode(title);
    EXPECT_EQ(count({"\"sfx\"", "DAZZLE DUO.mp3"}), 2u);
}

TEST_F(MainScreenTest, SwitchesFollowTheirVariablesAcrossScreens) {
    MainScreen* m = startMain();
    run(3.3);
    tapNode(m->musicSwitch());
    EXPECT_EQ(music, 0);
    EXPECT_EQ(eng::audio().musicVolume(), 0.0f);
    EXPECT_EQ(m->musicSwitch()->getFileName(), "sound-off2.png");
    // Longer than the screen's 2 s input lock, so the next tap is taken.
    run(2.1);
    tapNode(m->voiceSwitch());
    EXPECT_EQ(effects, 0);
    EXPECT_EQ(eng::audio().effectsVolume(), 0.0f);
    EXPECT_EQ(m->voiceSwitch()->getFileName(), "vocal-off2.png");

    // To the activity selection and back: the track stays silent.
    run(2.1);
    tapNode(m->playButton());
    // 0.6 s covers the delay before the play button changes the scene, and 1.6 s covers the fade.
    run(0.6 + 1.6);
    ASSERT_EQ(runningName(), "level_screen");
    EXPECT_EQ(eng::audio().musicFile(), "LEVEL SCREEN.mp3");
    // New music has started, yet the volume stays at 0: starting a track must respect the switch.
    EXPECT_EQ(eng::audio().musicVolume(), 0.0f);
    run(3.1);
    back();
    run(1.6);
    ASSERT_EQ(runningName(), "MainScreen");
    // Coming back builds a new main screen, so the old pointer no longer stands for the one being
    // shown. The new switches take their pictures from the variables, which outlive the screens.
    m = running<MainScreen>();
    EXPECT_EQ(m->musicSwitch()->getFileName(), "sound-off2.png");
    EXPECT_EQ(m->voiceSwitch()->getFileName(), "vocal-off2.png");
    EXPECT_EQ(eng::audio().musicVolume(), 0.0f);

    // The new screen has its own wait before it takes touches.
    run(3.3);
    tapNode(m->musicSwitch());
    EXPECT_EQ(music, 1);
    EXPECT_EQ(eng::audio().musicVolume(), 1.0f);
    EXPECT_EQ(m->musicSwitch()->getFileName(), "sound-on2.png");
}

// The switches' one rule: on is volume 1, off volume 0; bringing the sound
// back (new music, the return from the background) leaves a switched-off
// sound silent, and each switch drives only its own volume.
TEST_F(GameTest, SoundSwitchesDriveOnlyTheirOwnVolume) {
    // value refers to the global behind the switch, so writing to it below changes the game's own
    // variable. The two member pointers name the volume the switch drives and the one it must
    // leave alone.
    struct Case {
        SoundSwitch which;
        int& value;
        float (eng::Audio::*volume)() const;
        float (eng::Audio::*other)() const;
    } cases[] = {
        {SoundSwitch::Music, music, &eng::Audio::musicVolume, &eng::Audio::effectsVolume},
        {SoundSwitch::Effects, effects, &eng::Audio::effectsVolume, &eng::Audio::musicVolume},
    };
    eng::Audio& a = eng::audio();
    for (const Case& c : cases) {
        // Both switches start on at full volume in each round, so nothing is left over from the
        // round before.
        music = effects = 1;
        a.setMusicVolume(1.0f);
        a.setEffectsVolume(1.0f);
        // The result is the new state: false after switching off, true after switching on.
        EXPECT_FALSE(flipSoundSwitch(c.which));
        EXPECT_EQ(c.value, 0);
        EXPECT_FALSE(soundSwitchOn(c.which));
        EXPECT_EQ((a.*c.volume)(), 0.0f);
        EXPECT_EQ((a.*c.other)(), 1.0f);
        // Asked to restore while the switch is off, it leaves the volume at 0.
        restoreSoundIfOn(c.which);
        EXPECT_EQ((a.*c.volume)(), 0.0f) << "a switched-off sound stays silent";
        EXPECT_TRUE(flipSoundSwitch(c.which));
        EXPECT_EQ(c.value, 1);
        EXPECT_EQ((a.*c.volume)(), 1.0f);
        a.setMusicVolume(0.0f);
        a.setEffectsVolume(0.0f);  // as in the background
        restoreSoundIfOn(c.which);
        EXPECT_EQ((a.*c.volume)(), 1.0f);
        // Both volumes were 0 and only this switch was restored, so the other has to wait for its
        // own call.
        EXPECT_EQ((a.*c.other)(), 0.0f);
        // The variable is changed directly here, without a flip, and applySoundSwitch then brings
        // the volume into line with it.
        c.value = 0;
        applySoundSwitch(c.which);
        EXPECT_EQ((a.*c.volume)(), 0.0f);
    }
}

TEST_F(MainScreenTest, PlayLeadsToTheActivitySelectionThroughTheRoundFade) {
    MainScreen* m = startMain();
    // The director lets go of the old screen when the fade ends; without this reference the checks
    // on m after that would read freed memory.
    eng::RefPtr<MainScreen> keep(m);  // looked at after it has left
    run(3.3);
    forget();
    tapNode(m->playButton());
    EXPECT_TRUE(m->playParticles()->isActive());
    EXPECT_EQ(count({"\"sfx\"", "particle 2.mp3"}), 1u);
    EXPECT_EQ(count({"\"host\"", "mainScreenFalse"}), 1u);
    EXPECT_FALSE(m->isTouchEnabled());
    run(0.55);
    // During the fade the running name is already that of the incoming screen, so the name alone
    // does not tell whether the change is over.
    EXPECT_TRUE(inTransition());
    EXPECT_EQ(runningName(), "level_screen");
    // The outgoing screen's input lock does not end while it is still shown.
    for (int i = 0; i < 100; ++i) {
        // The back key is pressed on each frame while the old screen is on its way out. If its
        // lock ran out during the fade, one of these presses would reach the host.
        back();
        frame();
    }
    EXPECT_EQ(count({"\"host\"", "getInstance"}), 0u);
    EXPECT_FALSE(m->isKeypadEnabled());
    run(0.1);
    EXPECT_FALSE(inTransition());
    EXPECT_EQ(runningName(), "level_screen");
}

// ---------------------------------------------------------------- activity selection

class LevelScreenTest : public GameTest {
protected:
    level_screen* startLevels(int level) {
        // Must come before the scene is made, because the strip is laid out around the level held
        // in which_level.
        which_level = level;
        start(level_screen::scene());
        return running<level_screen>();
    }
};

TEST_F(LevelScreenTest, OpensOnTheLastActivity) {
    struct Case {
        int level;
        int prevOpacity, nextOpacity;
    } cases[] = {{1, 150, 255}, {2, 255, 255}, {3, 255, 255}, {4, 255, 150}};
    for (const Case& c : cases) {
        level_screen* l = startLevels(c.level);
        run(1.1);
        EXPECT_EQ(l->previousArrow()->getOpacity(), c.prevOpacity) << c.level;
        EXPECT_EQ(l->nextArrow()->getOpacity(), c.nextOpacity) << c.level;
        for (int i = 1; i <= 4; ++i) {
            // Pictures stand 1000 points apart with the current one at 512, the middle of the
            // screen. For level 2 that puts them at -488, 512, 1512 and 2512.
            EXPECT_FLOAT_EQ(l->levelPicture(i)->getPositionX(), 1000.0f * (i - c.level) + 512) << c.level;
            // The centred picture has full size and its neighbours 0.8 of it.
            EXPECT_FLOAT_EQ(l->levelPicture(i)->getScaleX(), i == c.level ? 1.0f : 0.8f);
        }
        // No salon is chosen yet; the character selection sets it to 1 or 2.
        EXPECT_EQ(hay_hair_sallon, 0);
    }
}

TEST_F(LevelScreenTest, ArrowsPageTheStripOnceEachLock) {
    level_screen* l = startLevels(1);
    run(1.1);
    tapNode(l->nextArrow());
    tapNode(l->nextArrow());  // within 1.1 s: touches are off
    // The level changes at the first tap, before the pictures have moved, and the second tap is
    // ignored. Had it counted, the value would be 3.
    EXPECT_EQ(which_level, 2);
    EXPECT_TRUE(l->isBusy());
    run(1.2);
    EXPECT_FALSE(l->isBusy());
    EXPECT_FLOAT_EQ(l->levelPicture(2)->getPositionX(), 512);
    EXPECT_FLOAT_EQ(l->levelPicture(2)->getScaleX(), 1.0f);
    EXPECT_EQ(l->previousArrow()->getOpacity(), 255);
    tapNode(l->nextArrow());
    run(1.2);
    tapNode(l->nextArrow());
    run(1.2);
    // Two further steps, each after its lock has ended, reach the last level, where the next arrow
    // is dimmed.
    EXPECT_EQ(which_level, 4);
    EXPECT_EQ(l->nextArrow()->getOpacity(), 150);
    EXPECT_FLOAT_EQ(l->levelPicture(4)->getPositionX(), 512);
    tapNode(l->previousArrow());
    run(1.2);
    EXPECT_EQ(which_level, 3);
    EXPECT_EQ(l->nextArrow()->getOpacity(), 255);
    EXPECT_EQ(count({"\"log\"", "Next::2"}), 1u);
    // The log names the level arrived at: the step back from 4 gives 3.
    EXPECT_EQ(count({"\"log\"", "Prev::3"}), 1u);
}

TEST_F(LevelScreenTest, DimmedNextArrowOnlyAfterTheDressUp) {
    level_screen* l = startLevels(4);
    run(1.1);
    forget();
    // At the last level the arrow is still drawn, but a tap on it neither pages nor logs.
    tapNode(l->nextArrow());  // dimmed: not a button
    run(1.2);
    EXPECT_EQ(which_level, 4);
    EXPECT_FLOAT_EQ(l->levelPicture(4)->getPositionX(), 512);
    EXPECT_EQ(count({"\"log\"", "Next::"}), 0u);
    // Pressing it through nextLevel (as the arrow would when lit) only squeezes and plays.
    l->nextLevel();
    run(1.2);
    EXPECT_EQ(which_level, 4);
    EXPECT_FLOAT_EQ(l->levelPicture(4)->getPositionX(), 512);
    // One sound since forget(), and it belongs to the direct call; the tap on the dimmed arrow
    // made none.
    EXPECT_EQ(count({"\"sfx\"", "Other button.mp3"}), 1u);
}

TEST_F(LevelScreenTest, CentredPictureStartsItsActivityWithFireworks) {
    struct Case {
        int level;
        const char* scene;
    } cases[] = {{1, "charcater_selection"}, {2, "ph1_SpaView"}, {3, "Ph2_MakeUpView"}, {4, "ph3_dressup"}};
    for (const Case& c : cases) {
        level_screen* l = startLevels(c.level);
        run(1.1);
        forget();
        tapNode(l->levelPicture(c.level));
        EXPECT_TRUE(l->fireworks()->isActive()) << c.level;
        EXPECT_EQ(count({"\"sfx\"", "particle 2.mp3"}), 1u);
        // Both kinds of input go off with the tap, so nothing can interrupt the second between the
        // fireworks and the change of scene.
        EXPECT_FALSE(l->isTouchEnabled());
        EXPECT_FALSE(l->isKeypadEnabled());
        // The change is due after 1 s: 0.9 s is just short of it and 1.05 s just past it. The new
        // scene's name appears while the fade is still running, and another 1.6 s sees the fade
        // out.
        run(0.9);
        EXPECT_EQ(runningName(), "level_screen") << c.level;
        run(0.15);
        EXPECT_EQ(runningName(), c.scene) << c.level;
        EXPECT_TRUE(inTransition());
        run(1.6);
        EXPECT_EQ(runningName(), c.scene);
        EXPECT_FALSE(inTransition());
        // Starting an activity does not move the selection, so coming back opens on the same
        // picture.
        EXPECT_EQ(which_level, c.level);
    }
}

TEST_F(LevelScreenTest, AsksForAnAdvertOneSecondAfterEveryEntry) {
    startLevels(1);
    // Taking the calls also clears them, so each later check sees only what has come since.
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"mainScreenFalse"});
    run(0.9);
    EXPECT_TRUE(takeHostCalls().empty());
    run(0.15);
    // The order counts here: the advert is asked for first, then showMore.
    EXPECT_EQ(takeHostCalls(), (std::vector<std::string>{"showInterstitialAd", "showMore"}));
    EXPECT_EQ(count({"\"http\"", "cd=DZDU_levelScreen"}), 1u);
}

TEST_F(LevelScreenTest, BackKeyAndHomeGoToTheMainScreen) {
    startLevels(2);
    // The back key is accepted from 3 s on, so the press at 2.9 s changes nothing and the one at
    // 3.1 s leaves.
    run(2.9);
    back();
    frame();
    EXPECT_EQ(runningName(), "level_screen");
    run(0.2);
    back();
    frame();
    EXPECT_TRUE(inTransition());
    EXPECT_EQ(runningName(), "MainScreen");
    // Leaving the screen silences the effects still playing.
    EXPECT_EQ(count({"\"sfx\"", "\"stopAll\""}), 1u);
    run(1.6);
    EXPECT_EQ(runningName(), "MainScreen");

    level_screen* l = startLevels(2);
    run(1.1);
    forget();
    // The home button works after 1.1 s already; the 3 s wait applies to the back key.
    tapNode(l->homeButton());
    frame();
    EXPECT_TRUE(inTransition());
    EXPECT_EQ(runningName(), "MainScreen");
    // The button's sound comes after the other effects are stopped.
    auto lines = collect();
    auto stop = gametest::matching(lines, {"\"sfx\"", "\"stopAll\""});
    auto click = gametest::matching(lines, {"\"sfx\"", "Other button.mp3"});
    // Exactly one line of each kind, so the first elements below exist and the positions found are
    // theirs.
    ASSERT_EQ(stop.size(), 1u);
    ASSERT_EQ(click.size(), 1u);
    // The position in the trace gives the order. If the click came first, stopping all effects
    // would cut it off at once.
    EXPECT_LT(std::find(lines.begin(), lines.end(), stop[0]), std::find(lines.begin(), lines.end(), click[0]));
}

// ---------------------------------------------------------------- character selection

class CharacterSelectionTest : public GameTest {
protected:
    charcater_selection* startSelection() {
        start(charcater_selection::scene());
        return running<charcater_selection>();
    }
};

TEST_F(CharacterSelectionTest, TouchesWaitTwoSecondsAndTheBackKeyThree) {
    charcater_selection* c = startSelection();
    EXPECT_EQ(count({"\"host\"", "showMore"}), 1u);
    EXPECT_EQ(count({"\"http\"", "cd=DZDU_characterSelection"}), 1u);
    run(1.9);
    // A tap at 1.9 s is too early. Had it been taken, there would be fireworks by now, which is
    // why the null check follows.
    tapNode(c->baby());
    run(0.9);
    EXPECT_EQ(runningName(), "charcater_selection");
    EXPECT_EQ(c->fireworks(), nullptr);
    // About 2.8 s have passed: touches would be accepted by this time, but the back key is not.
    back();
    frame();
    EXPECT_FALSE(inTransition());
    // Together with the frames spent on the tap and the key, this carries the time past 3 s.
    run(0.2);
    back();
    frame();
    EXPECT_TRUE(inTransition());
    EXPECT_EQ(runningName(), "level_screen");
}

TEST_F(CharacterSelectionTest, ChoosingOpensThatSalonOneSecondLater) {
    struct Case {
        bool baby;
        const char* salon;
        int salonNumber;
        eng::Vec2 fireworks;
    } cases[] = {{true, "HairSalon", 2, {799, 247}}, {false, "hair_saloon_mummy_new", 1, {251, 467}}};
    for (const Case& k : cases) {
        charcater_selection* c = startSelection();
        run(2.1);
        forget();
        tapNode(k.baby ? c->baby() : c->mother());
        // The fireworks do not exist before a choice, so this also shows that the tap was taken.
        ASSERT_NE(c->fireworks(), nullptr);
        // Their place depends on the character chosen.
        EXPECT_EQ(c->fireworks()->getPosition(), k.fireworks);
        EXPECT_EQ(count({"\"sfx\"", "particle 2.mp3"}), 1u);
        // No further touch is taken, nor the back arrow or the back key.
        tapNode(k.baby ? c->mother() : c->baby());
        run(0.5);
        // Halfway through the second of waiting, both ways back are tried. If either worked, a
        // level_screen event would appear in the trace.
        tapNode(c->backArrow());
        back();
        run(0.4);
        EXPECT_EQ(count({"\"ev\":\"scene\"", "level_screen"}), 0u);
        EXPECT_EQ(runningName(), "charcater_selection");
        // 0.5, 0.4 and 0.15 s add up to 1.05 s, just past the delay.
        run(0.15);
        EXPECT_EQ(runningName(), k.salon);
        run(1.6);
        EXPECT_EQ(runningName(), k.salon);
        EXPECT_EQ(count({"\"ev\":\"scene\"", "level_screen"}), 0u);
        // The baby's salon is number 2 and the mother's number 1, while which_level stays at 1 for
        // both.
        EXPECT_EQ(hay_hair_sallon, k.salonNumber);
        EXPECT_EQ(which_level, 1);
        EXPECT_EQ(count({"\"host\"", "mainScreenFalse"}), 1u);
    }
}

TEST_F(CharacterSelectionTest, WhereBothOverlapTheBabyIsChosen) {
    charcater_selection* c = startSelection();
    run(2.1);
    // With the mother moved onto the baby, one touch lies on both. The baby is tested first, so
    // the baby's salon opens.
    c->mother()->setPosition(c->baby()->getPosition());
    tapNode(c->baby());
    run(1.05);
    EXPECT_EQ(runningName(), "HairSalon");
}

TEST_F(CharacterSelectionTest, BackArrowReturnsToTheActivitySelection) {
    charcater_selection* c = startSelection();
    run(2.1);
    forget();
    eng::Vec2 at = centreOf(c->backArrow());
    // The menu is scaled by 0.85 about the middle of the screen: 36 - 435.2 + 512 = 112.8. A touch
    // has to use this scaled place, not the position stored in the item.
    EXPECT_NEAR(at.x, 36 + (0 - 512) * 0.85f + 512, 0.01f);
    tap(at.x, at.y);
    EXPECT_TRUE(inTransition());
    EXPECT_EQ(runningName(), "level_screen");
    // The menu stops taking touches with the first press, so a second one during the fade cannot
    // start another change.
    EXPECT_FALSE(c->backMenu()->isTouchEnabled());
    EXPECT_EQ(count({"\"sfx\"", "Other button.mp3"}), 1u);
}

TEST_F(CharacterSelectionTest, LanguagePopupAndItsBackKey) {
    charcater_selection* c = startSelection();
    run(2.1);
    tapNode(c->languageButton());
    run(0.4);
    EXPECT_EQ(popupsOn(c), 1);
    // This screen keeps its popup in lang3, not in lang as the main screen does.
    EXPECT_EQ(lang3 != nullptr, true);
    EXPECT_EQ(islevel, 1.0f);
    // Far above the 100 used on the main screen.
    EXPECT_EQ(lang3->getLocalZOrder(), 100000);
    // Long enough for the back key to be accepted, so what follows is the effect of the popup and
    // not of the wait.
    run(3.0);
    forget();
    back();
    frame();
    EXPECT_EQ(popupsOn(c), 0);
    EXPECT_EQ(lang3, nullptr);
    EXPECT_EQ(isopen_multi_lang, 0);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    // The key closes the popup and goes no further; without a popup the same press would lead to
    // the activity selection.
    EXPECT_EQ(runningName(), "charcater_selection");
    EXPECT_EQ(count({"\"log\"", "isopen_multi_lang_main"}), 1u);
}
