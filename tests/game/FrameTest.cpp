// Start-up, background and foreground, the view squeeze of the scene frame,
// the round-fade transition and the first activity scenes.
#include <gtest/gtest.h>

#include <cmath>

#include "GameTestUtil.h"
#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "common/SceneFrame.h"
#include "common/SettingPanal.h"
#include "engine/scene/Menu.h"
#include "app/StoredKeys.h"
#include "bridge/ViewSqueeze.h"
#include "common/TransitionRoundFade.h"
#include "dressup/ph3_dressup.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Sound.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "makeup/Ph2_MakeUpView.h"
#include "menus/MainScreen.h"
#include "menus/SplashScreen.h"
#include "menus/level_screen.h"
#include "salon/HairSalon.h"
#include "salon/hair_saloon_mummy_new.h"
#include "spa/ph1_SpaView.h"

using gametest::GameTest;

// ---------------------------------------------------------------- start-up

class StartUpTest : public GameTest {};

// The screen size, the statistics display and the frame interval are first set to values the game
// does not use, so the checks fail unless the launch itself writes all three.
TEST_F(StartUpTest, FirstLaunchUsesTheDeviceLanguage) {
    host_->language = "pt";
    My_ScreenSize = eng::Size(1, 1);
    eng::Director::instance().setDisplayStats(true);
    eng::Director::instance().setAnimationInterval(1.0 / 30.0);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(My_ScreenSize, eng::Size(1024, 768));
    EXPECT_EQ(eng::Director::instance().getWinSize(), eng::Size(1024, 768));
    EXPECT_FALSE(eng::Director::instance().isDisplayStats());
    EXPECT_DOUBLE_EQ(eng::Director::instance().getAnimationInterval(), 1.0 / 60.0);
    // Device language "pt" maps to index 38, and the global, the getter and the single call to the
    // host must agree on it.
    EXPECT_EQ(LanguageID, 38);
    EXPECT_EQ(AppDelegate::getCurrentLanguageID(), 38);
    EXPECT_EQ(count({"\"host\"", "call_multilang", "\"38\""}), 1u);
    frame();
    EXPECT_EQ(runningName(), "SplashScreen");
    EXPECT_FALSE(inTransition());
}

// A stored index counts only when the chosen flag is set and the index is in range; otherwise the
// device language decides, here "fr" with index 19. The pair 54 and 55 marks the upper limit: 54
// is taken, 55 falls back to 19 and is logged. With the flag off, 26 is passed over without a log
// line, because nothing is damaged.
TEST_F(StartUpTest, StoredChoiceWinsUnlessItIsDamaged) {
    struct Case {
        bool chosen;
        int stored;
        int expected;
        bool logged;
    } cases[] = {{true, 26, 26, false}, {true, 0, 0, false},     {false, 26, 19, false},
                 {true, 55, 19, true},  {true, -3, 19, true},    {true, 54, 54, false}};
    host_->language = "fr";
    for (const Case& c : cases) {
        eng::Settings::instance().setBool(kIsLocalAppLanguage, c.chosen);
        eng::Settings::instance().setInt(kMyMultiLanguageID, c.stored);
        // Drops the trace of the launch before, so the counts below see this launch alone.
        forget();
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(LanguageID, c.expected) << c.stored;
        EXPECT_EQ(count({"\"host\"", "call_multilang", "\"" + std::to_string(c.expected) + "\""}), 1u);
        EXPECT_EQ(count({"\"log\"", "MyMultiLanguageID " + std::to_string(c.stored)}), c.logged ? 1u : 0u);
        eng::Director::instance().reset();
    }
}

// Coming back must follow the switches, not simply turn the sound up: with music 0 and effects 1
// the volumes return as 0 and 1. The switches are globals apart from the audio volumes, so the
// test sets both to the same state before it leaves.
TEST_F(StartUpTest, BackgroundMutesAndForegroundFollowsTheSwitches) {
    struct Case {
        int music, effects;
        float musicVolume, effectsVolume;
    } cases[] = {{1, 1, 1.0f, 1.0f}, {0, 1, 0.0f, 1.0f}, {1, 0, 1.0f, 0.0f}, {0, 0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // Long enough for the splash, which hands over after half a second, to give way to the
        // main screen and its music.
        run(0.6);
        eng::audio().setMusicVolume(c.music ? 1.0f : 0.0f);
        eng::audio().setEffectsVolume(c.effects ? 1.0f : 0.0f);
        music = c.music;
        effects = c.effects;
        app.enterBackground();
        EXPECT_FALSE(eng::Director::instance().isAnimating());
        EXPECT_EQ(eng::audio().musicVolume(), 0.0f);
        EXPECT_EQ(eng::audio().effectsVolume(), 0.0f);
        EXPECT_EQ(eng::audio().musicFile(), "MAIN SCREEN.mp3");  // muted, not stopped
        app.enterForeground();
        EXPECT_TRUE(eng::Director::instance().isAnimating());
        EXPECT_EQ(eng::audio().musicVolume(), c.musicVolume);
        EXPECT_EQ(eng::audio().effectsVolume(), c.effectsVolume);
        EXPECT_EQ(runningName(), "MainScreen");
        eng::Director::instance().reset();
    }
}

// ---------------------------------------------------------------- view squeeze

class ViewSqueezeTest : public GameTest {};

// The order of the cases matters, because the received value outlives a scene: "abc" is ignored
// and must still show what "99" left. The numbers fit (n + 1) / 100 from zero up and (|n| - 1) /
// 100 below it, so 49 gives 0.5 and -20 gives 0.19, held between 0.1 and 1. A negative value also
// moves the anchor from the top edge to the bottom.
TEST_F(ViewSqueezeTest, NewScenesTakeTheCurrentValueAtOnce) {
    struct Case {
        const char* text;
        float anchorY, scaleY;
    } cases[] = {{"-20", 0.0f, 0.19f},         {"99", 1.0f, 1.0f},  {"abc", 1.0f, 1.0f} /* ignored: 99 stays */,
                 {"49", 1.0f, 0.5f},           {"0", 1.0f, 0.1f} /* the smallest squeeze */,
                 {"-2147483648", 0.0f, 1.0f} /* no taller than the screen */};
    for (const Case& c : cases) {
        squeeze::receiveScaleMyView(c.text);
        start(level_screen::scene());
        eng::Node* l = runningLayer();
        EXPECT_EQ(l->getAnchorPoint(), eng::Vec2(0.5f, c.anchorY)) << c.text;
        EXPECT_NEAR(l->getScaleY(), c.scaleY, 1e-6) << c.text;
        // After the one frame that start() plays, no squeeze may be left waiting to be animated.
        EXPECT_FALSE(IsScaleWithAnimation.load());
    }
}

// Here the value arrives while the scene is already on stage. The anchor jumps within one frame
// and the flag is cleared, but the height glides: part of the way after 0.25 s, and at 0.19 once a
// further 0.4 s has passed.
TEST_F(ViewSqueezeTest, RunningSceneAnimatesANewValue) {
    start(level_screen::scene());
    eng::Node* l = runningLayer();
    EXPECT_FLOAT_EQ(l->getScaleY(), 1.0f);
    squeeze::receiveScaleMyView("-20");
    frame();
    EXPECT_EQ(l->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    EXPECT_FALSE(IsScaleWithAnimation.load());
    run(0.25);
    EXPECT_GT(l->getScaleY(), 0.19f);
    EXPECT_LT(l->getScaleY(), 1.0f);
    run(0.4);
    EXPECT_NEAR(l->getScaleY(), 0.19f, 1e-5);
    // The squeeze is vertical only, so the width keeps its full scale.
    EXPECT_FLOAT_EQ(l->getScaleX(), 1.0f);
}

TEST_F(ViewSqueezeTest, MainScreenOnlyFollowsANewValue) {
    squeeze::receiveScaleMyView("-20");
    start(MainScreen::scene());
    eng::Node* m = runningLayer();
    // No ScaleMyView_Init here: the waiting value is applied by the animation.
    EXPECT_FLOAT_EQ(m->getScaleY(), 1.0f);
    // Counted from a scene that is still at full height after its first frame, 0.6 s must be
    // enough for the whole animation.
    run(0.6);
    EXPECT_NEAR(m->getScaleY(), 0.19f, 1e-5);
}

// ---------------------------------------------------------------- round-fade

class RoundFadeTest : public GameTest {
protected:
    // Runs a scene with one layer, then starts a round-fade to another.
    TransitionRoundFade* fade(float duration) {
        outgoing_ = eng::Scene::create();
        outgoing_->addChild(eng::Layer::create());
        start(outgoing_);
        incoming_ = eng::Scene::create();
        incoming_->addChild(eng::Layer::create());
        TransitionRoundFade* t = TransitionRoundFade::create(duration, incoming_);
        // The new scene takes the stage in the frame that follows, so the transition is returned
        // already running, one frame into its time. Tests that count frames have to include that
        // one.
        eng::Director::instance().replaceScene(t);
        frame();
        return t;
    }
    // Gives null when the transition has no sprite under the fade tag, so callers check the result
    // before using it.
    eng::Sprite* iris(TransitionRoundFade* t) { return dynamic_cast<eng::Sprite*>(t->getChildByTag(eng::TransitionScene::kSceneFadeTag)); }

    // Neither scene is retained here. The tests therefore look at outgoing_ only while the
    // transition is still running, and each call of fade() sets both anew.
    eng::Scene* outgoing_ = nullptr;
    eng::Scene* incoming_ = nullptr;
};

TEST_F(RoundFadeTest, ClosesSwapsAtHalfTimeAndOpens) {
    struct Case {
        float duration;
    } cases[] = {{1.5f}, {2.5f}};
    for (const Case& c : cases) {
        TransitionRoundFade* t = fade(c.duration);
        // The director lets go of the transition when it ends, yet its children are looked up once
        // more after that; this reference keeps it alive until the release at the end of the case.
        t->retain();
        eng::Sprite* s = iris(t);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getFileName(), kRoundFadePicture);
        EXPECT_EQ(s->getLocalZOrder(), 2);
        EXPECT_EQ(s->getPosition(), eng::Vec2(512, 384));
        EXPECT_FLOAT_EQ(s->getScale(), 17.0f);
        EXPECT_FALSE(incoming_->isVisible());
        EXPECT_TRUE(outgoing_->isVisible());

        // Stops just short of the swap. For 1.5 s the half is 45 frames: this plays 43, and with
        // the one in fade() that makes 44, so the old scene must still show. The two frames that
        // follow reach 46, by which time the scenes must have changed places.
        run(c.duration / 2 - 2.0 / 60);
        EXPECT_FALSE(incoming_->isVisible()) << c.duration;
        EXPECT_GT(s->getScale(), 1.0f);
        run(2.0 / 60);
        EXPECT_TRUE(incoming_->isVisible()) << c.duration;
        EXPECT_FALSE(outgoing_->isVisible());
        // The iris is smallest at the swap, near scale 1 after starting at 17. The wide tolerance
        // allows for the check landing a frame past the half.
        EXPECT_NEAR(s->getScale(), 1.0f, 0.5f);

        // Two frames beyond the second half, so the transition is over: the incoming scene itself
        // is running and the iris has been removed.
        run(c.duration / 2 + 2.0 / 60);
        EXPECT_EQ(eng::Director::instance().getRunningScene(), incoming_);
        EXPECT_EQ(t->getChildByTag(eng::TransitionScene::kSceneFadeTag), nullptr);
        t->release();
    }
}

TEST_F(RoundFadeTest, IrisIsCentredOnTheWindow) {
    // Twice the usual size, so a centre fixed at 512, 384 would be caught.
    eng::Director::instance().setDesignSize(eng::Size(2048, 1536));
    TransitionRoundFade* t = fade(1.5f);
    ASSERT_NE(iris(t), nullptr);
    EXPECT_EQ(iris(t)->getPosition(), eng::Vec2(1024, 768));
    // The director is shared by the tests, so the usual size is put back for those that follow.
    eng::Director::instance().setDesignSize(eng::Size(1024, 768));
}

// The duration is a valid one, so the null result comes from the absent scene alone.
TEST_F(RoundFadeTest, NeedsAnIncomingScene) { EXPECT_EQ(TransitionRoundFade::create(1.5f, nullptr), nullptr); }

// ---------------------------------------------------------------- activity scenes

class ActivitySceneTest : public GameTest {};

TEST_F(ActivitySceneTest, ShowTheirRoomPostTheirHitAndGoBackToTheActivitySelection) {
    struct Case {
        SceneFactory make;
        const char* name;
        const char* background;
        const char* screen;
        int level;
        int salon;
    } cases[] = {
        {&hair_saloon_mummy_new::scene, "hair_saloon_mummy_new", "ph4_i-pad_bg.png", "DZDU_hairSaloonMummy", 1, 1},
        {&HairSalon::scene, "HairSalon", "ph4_i-pad_bg.png", "DZDU_hairSaloonBabby", 1, 2},
        {&ph1_SpaView::scene, "ph1_SpaView", "ph2_i_pad_bg.png", "DZDU_spaView", 2, 0},
        {&Ph2_MakeUpView::scene, "Ph2_MakeUpView", "ph2_i_pad_bg.png", "DZDU_makeUpView", 3, 0},
        {&ph3_dressup::scene, "ph3_dressup", "phase3_i-pad_bg.png", "DZDU_dressUpView", 4, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case, because both salons use level 1 and a value left by the first
        // would hide a second that never sets it. The salon number tells those two apart and is 0
        // for the other activities.
        which_level = 0;
        hay_hair_sallon = 0;
        issettingverticle = false;
        forget();
        start(c.make());
        ASSERT_EQ(runningName(), c.name);
        EXPECT_EQ(which_level, c.level) << c.name;
        EXPECT_EQ(hay_hair_sallon, c.salon) << c.name;
        EXPECT_TRUE(issettingverticle);
        // The closing "&" ties the match to the whole screen name, not just its beginning.
        EXPECT_EQ(count({"\"http\"", std::string("cd=") + c.screen + "&"}), 1u) << c.name;
        bool hasBackground = false;
        for (eng::Node* n : runningLayer()->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(n))
                hasBackground = hasBackground || (s->getFileName() == c.background && s->getPosition() == eng::Vec2(512, 384));
        EXPECT_TRUE(hasBackground) << c.name;

        // With the frame played by start() this is still under 3 s, so the key must do nothing.
        // The further 0.2 s carries the scene past the limit.
        run(2.9);
        back();
        frame();
        EXPECT_EQ(runningName(), c.name) << "the back key waits 3 s";
        run(0.2);
        forget();  // the salons' shelf also stops every effect when it opens
        back();
        frame();
        EXPECT_TRUE(inTransition());
        // The name is already that of the incoming scene, since runningName() looks through a
        // transition.
        EXPECT_EQ(runningName(), "level_screen") << c.name;
        EXPECT_EQ(count({"\"sfx\"", "stopAll"}), 1u);
        run(1.6);
        EXPECT_EQ(runningName(), "level_screen");
        // Back on the activity selection, the strip shows this activity.
        EXPECT_EQ(which_level, c.level);
        // The level is kept for the strip, while the salon number is cleared.
        EXPECT_EQ(hay_hair_sallon, 0);
    }
}

// Leaves one scene by the back key, the next button and the settings menu. What the scene still
// had pending must not be heard, while the button's movement, the particles and the sounds of the
// new scene go on.
TEST_F(ActivitySceneTest, LeavingStopsWhatTheSceneHadPendingAndLetsTheWayOutPlay) {
    struct Case {
        const char* way;
        const char* target;
        float transition;
    } cases[] = {{"back", "level_screen", 1.5f}, {"next", "ph3_dressup", 1.5f}, {"menu", "level_screen", 2.5f}};
    for (const Case& c : cases) {
        eng::Director::instance().reset();
        start(Ph2_MakeUpView::scene());
        auto* m = running<Ph2_MakeUpView>();
        ASSERT_NE(m, nullptr);
        run(0.5);  // the intro voice is due at 1.0 s
        // Something of the scene's still to come, deep in its tree: a timer
        // and a sequence that would speak, and a burst in the air.
        eng::Node* deep = eng::Node::create();
        m->leftShelf()->addChild(deep);
        deep->scheduleOnce("late", [](float) { eng::audio().playEffect("late timer.mp3"); }, 0.3f);
        deep->runAction(eng::Sequence::create(eng::DelayTime::create(0.3f), eng::CallFunc::create([] {
                                                  eng::audio().playEffect("late action.mp3");
                                              })));
        eng::ParticleSystem* burst = eng::ParticleSystem::create("fireworkstars.plist");
        ASSERT_NE(burst, nullptr);
        m->addChild(burst);
        // Uses up 0.1 s of the 0.3 s timer and sequence, so both would come due in the middle of
        // the way out if leaving did not stop them.
        run(0.1);
        const std::string way = c.way;
        // Stays null for the back key, which has no button to animate.
        eng::Node* pressed = nullptr;
        if (way == "back") {
            m->keyBackClicked();
        } else if (way == "next") {
            m->Mth_next();
            pressed = m->nextButton();
        } else {
            ASSERT_NE(m->settingPanel(), nullptr);
            m->settingPanel()->Menu();
            pressed = m->settingPanel()->menuButton();
        }
        // Checked before another frame runs: the scene must count as leaving, and stop taking
        // keys, as soon as the call returns, not only once the transition is on stage.
        EXPECT_TRUE(m->isLeaving()) << c.way;
        EXPECT_FALSE(m->isKeypadEnabled()) << c.way;
        // Whatever the press itself did to the sound is dropped here, so the counts at the end
        // cover only the change of scenes and what comes after it.
        forget();
        frame();
        ASSERT_TRUE(inTransition()) << c.way;
        EXPECT_EQ(runningName(), c.target) << c.way;
        // The pressed button's squash plays on, and so do the particles.
        if (pressed) {
            EXPECT_GT(pressed->getNumberOfRunningActions(), 0u) << c.way;
        }
        // Read while the transition still runs and holds the old scene with its burst; a changed
        // count 0.2 s later shows that the particles are still being updated.
        const size_t particles = burst->getParticleCount();
        run(0.2);
        EXPECT_NE(burst->getParticleCount(), particles) << c.way << ": the burst goes on emitting";
        run(c.transition);
        EXPECT_FALSE(inTransition()) << c.way;
        EXPECT_EQ(count({"\"sfx\"", "late "}), 0u) << c.way;
        // The voice was due at 1.0 s and the scene was left at about 0.6 s, so it would fall
        // within the time played here if it were still pending.
        EXPECT_EQ(count({"\"sfx\"", "TIME TO DO SOME MAKE UP NOW .mp3"}), 0u) << c.way;
        EXPECT_EQ(count({"\"sfx\"", "stopAll"}), 0u) << c.way << ": nothing silences the new scene";
    }
}
