// Scene replacement, the `scene` trace event, transitions and their timing.
#include "engine/actions/Actions.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Transition.h"
#include "test_core_support.h"

using namespace eng;
using coretest::frames;

namespace {

// A scene that writes down its lifecycle (with the frame it happened in)
// and its own destruction.
class LifeScene : public Scene {
public:
    // The log and name are set before the scene is handed out, because every lifecycle note, the
    // destructor's included, writes through `log_`. The scene does not own the log, so the vector
    // has to outlive it.
    static LifeScene* create(std::vector<std::string>* log, std::string name) {
        auto* s = new LifeScene();
        s->init();
        s->log_ = log;
        s->name_ = std::move(name);
        s->autorelease();
        return s;
    }
    ~LifeScene() override { note("gone"); }
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("ready");
    }
    // Leaving and exiting are noted before the base call, entering and ready after it, so a note
    // marks the outer edge of the step and anything the base triggers falls inside.
    void onExitTransitionDidStart() override {
        note("leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }

private:
    // Stamps the event with the frame count at that moment: scene A entering in the very first
    // frame gives "A:enter@0". The count goes up only after a frame's work, so all events of one
    // frame share a number.
    void note(const char* what) {
        log_->push_back(name_ + ":" + what + "@" + std::to_string(Director::instance().getFrameCount()));
    }
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

class NamedLayer : public Layer {
public:
    static NamedLayer* create() { return createAuto<NamedLayer>(); }
    const char* className() const override { return "TitleScreen"; }
};

class NamedScene : public Scene {
public:
    static NamedScene* create() { return createAuto<NamedScene>(); }
    const char* className() const override { return "OwnName"; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        Director::instance().reset();
    }
    // The reset comes while `log` still exists, since scenes released by it write their last note
    // there. Stopping the capture keeps trace text out of later tests.
    void TearDown() override {
        Director::instance().reset();
        Trace::instance().stopCapture();
    }
    unsigned frame() const { return Director::instance().getFrameCount(); }
    // Builds the same "name:event@frame" text as LifeScene's notes, so expected and recorded
    // entries compare as plain strings.
    std::string at(const std::string& what, unsigned f) { return what + "@" + std::to_string(f); }
    std::vector<std::string> log;
};

// The `name` of each scene event in captured trace text.
std::vector<std::string> sceneEvents(const std::string& trace) {
    std::vector<std::string> names;
    size_t pos = 0;
    while ((pos = trace.find("\"ev\":\"scene\"", pos)) != std::string::npos) {
        // The name is searched for after the event marker, so it must follow `ev` in the same
        // record. The pattern `"name":"` is 8 characters long, hence n + 8 is the first character
        // of the value, which runs to the next quote; an escaped quote inside a name would cut it
        // short.
        size_t n = trace.find("\"name\":\"", pos);
        size_t end = trace.find('"', n + 8);
        names.push_back(trace.substr(n + 8, end - n - 8));
        pos = end;
    }
    return names;
}

}  // namespace

TEST_F(SceneTest, ReplacementTakesEffectAtTheNextFrameAndReleasesTheOldScene) {
    Director& d = Director::instance();
    d.runWithScene(LifeScene::create(&log, "A"));
    EXPECT_EQ(d.getRunningScene(), nullptr) << "nothing runs before the first frame";
    frames(1);
    ASSERT_NE(d.getRunningScene(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{at("A:enter", 0), at("A:ready", 0)}));

    // A node of the old scene with a timer and an action: both stop with it.
    struct Watched : Node {
        // Reports its own destruction through a flag that belongs to the test, so the flag has to
        // outlive the node.
        ~Watched() override { *gone = true; }
        bool* gone = nullptr;
    };
    bool childGone = false;
    auto* w = new Watched();
    w->gone = &childGone;
    w->autorelease();
    d.getRunningScene()->addChild(w);
    int ticks = 0;
    w->schedule("t", [&](float) { ++ticks; }, 0);
    w->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    frames(2);
    EXPECT_EQ(ticks, 2);

    log.clear();
    Scene* b = LifeScene::create(&log, "B");
    d.replaceScene(b);
    EXPECT_NE(d.getRunningScene(), b) << "still the old scene until the next frame";
    EXPECT_TRUE(log.empty());
    // Read before the frame runs: the swap happens inside that frame and its events carry this
    // number, while frame() afterwards is one higher.
    unsigned f = frame();
    frames(1);
    EXPECT_EQ(d.getRunningScene(), b);
    // The old scene leaves and exits before the new one enters, but is released only once the new
    // one is ready, still within the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{at("A:leaving", f), at("A:exit", f), at("B:enter", f), at("B:ready", f),
                                             at("A:gone", f)}));
    EXPECT_TRUE(childGone) << "released with everything it holds";
    // Still 2, so the swap comes before the timers tick: had the tick come first, the old scene's
    // timer would have counted a third time.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(d.getScheduler().timerCount(), 0u);
    EXPECT_EQ(d.getActionManager().totalRunningActions(), 0u);
}

TEST_F(SceneTest, OnlyTheLastSceneHandedOverInAFrameTakesTheStage) {
    Director& d = Director::instance();
    d.runWithScene(LifeScene::create(&log, "A"));
    frames(1);
    log.clear();
    d.replaceScene(LifeScene::create(&log, "B"));
    d.replaceScene(LifeScene::create(&log, "C"));
    unsigned f = frame();
    frames(1);
    // B was displaced while still pending, so it gets no lifecycle calls at all, only its release
    // in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{at("A:leaving", f), at("A:exit", f), at("C:enter", f), at("C:ready", f),
                                             at("A:gone", f), at("B:gone", f)}));
}

TEST_F(SceneTest, TheSceneEventNamesTheScenesLayer) {
    Trace::instance().startCapture();
    Director& d = Director::instance();
    // The plain node comes first on purpose: the event has to pass over it and take the layer's
    // name. The later scenes cover a scene with its own class name, a bare Scene, and a
    // transition, which is named after the layer of its incoming scene.
    Scene* titled = Scene::create();
    titled->addChild(Node::create());
    titled->addChild(NamedLayer::create());
    d.runWithScene(titled);
    frames(1);
    d.replaceScene(NamedScene::create());
    frames(1);
    d.replaceScene(Scene::create());
    frames(1);
    Scene* next = Scene::create();
    next->addChild(NamedLayer::create());
    d.replaceScene(TransitionFade::create(0.5f, next));
    frames(90);  // through the whole transition
    EXPECT_EQ(d.getRunningScene(), next);
    EXPECT_EQ(sceneEvents(Trace::instance().takeCaptured()),
              (std::vector<std::string>{"TitleScreen", "OwnName", "Scene", "TitleScreen"}))
        << "one event per scene handed over; a finished transition adds none";
}

TEST_F(SceneTest, ATransitionHoldsBothScenesForItsDuration) {
    Director& d = Director::instance();
    Scene* a = LifeScene::create(&log, "A");
    d.runWithScene(a);
    frames(1);
    Node* mover = Node::create();
    a->addChild(mover);
    // 600 units in 10 s is 60 per second, or 1 per frame, which makes the position a count of
    // steps.
    mover->runAction(MoveBy::create(10, Vec2(600, 0)));
    log.clear();

    Scene* b = LifeScene::create(&log, "B");
    d.replaceScene(TransitionScene::create(0.5f, b));
    unsigned start = frame();
    frames(1);
    EXPECT_TRUE(d.isInTransition());
    // A has started to leave but not exited, and B has entered but is not ready. The other halves,
    // A's exit and B's ready, come only when the transition ends.
    EXPECT_EQ(log, (std::vector<std::string>{at("A:leaving", start), at("B:enter", start)}));
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());

    // The finishing timer counts half a second from the frame the
    // transition entered (that frame's tick included), so it fires in the
    // 30th frame; the incoming scene takes over in the frame after.
    frames(28);
    EXPECT_TRUE(d.isInTransition());
    EXPECT_TRUE(a->isVisible());
    // 29 frames have run, but an action's first step only starts it at time zero, so the mover has
    // travelled 28 units.
    EXPECT_NEAR(mover->getPositionX(), 28.0f, 1e-3) << "the outgoing scene keeps running";
    log.clear();
    frames(1);
    EXPECT_TRUE(d.isInTransition()) << "finished, handed over for the next frame";
    EXPECT_FALSE(a->isVisible()) << "outgoing hidden, incoming shown";
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(log.empty());
    unsigned end = frame();
    EXPECT_EQ(end, start + 30);
    frames(1);
    EXPECT_EQ(d.getRunningScene(), b);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(log, (std::vector<std::string>{at("A:exit", end), at("B:ready", end), at("A:gone", end)}))
        << "the incoming scene is not entered a second time";
    EXPECT_EQ(d.getActionManager().totalRunningActions(), 0u);
}

TEST_F(SceneTest, TheFadeSwapsScenesHalfWay) {
    Director& d = Director::instance();
    Scene* a = Scene::create();
    d.runWithScene(a);
    frames(1);
    Scene* b = Scene::create();
    auto* fade = TransitionFade::create(1.0f, b);
    d.replaceScene(fade);
    // The extra frame is the fade's first step, which takes no time. The next 12 give 0.2 s of a
    // 0.5 s half, so the opacity is 0.4 * 255 = 102.
    frames(1 + 12);  // 0.2 s: 40 % into the first half
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(fade->overlay()->getOpacity(), 102);
    frames(18);  // half way
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(fade->overlay()->getOpacity(), 255);
    frames(12);
    // Fading back out after 12 of 30 frames leaves 60 % of 255, which is 153. The second half
    // needs no extra starting frame.
    EXPECT_EQ(fade->overlay()->getOpacity(), 153);
    frames(18);
    EXPECT_EQ(d.getRunningScene(), fade);
    frames(1);
    EXPECT_EQ(d.getRunningScene(), b);
    EXPECT_TRUE(b->isVisible());
}

// A transition written the way the game writes its own: the enter step
// runs the base's, then lays a picture over the scenes and runs its effect.
class IrisLike : public TransitionScene {
public:
    static IrisLike* create(float d, Scene* in) {
        auto* t = new IrisLike();
        t->initWithDuration(d, in);
        t->autorelease();
        return t;
    }
    // The base step goes first because it sets up both scenes; hiding the incoming one before it
    // could be undone. The incoming scene then stays hidden until the middle of the sequence.
    void onEnter() override {
        TransitionScene::onEnter();
        iris = Node::create();
        iris->setScale(17);
        in_->setVisible(false);
        addChild(iris, 2, kSceneFadeTag);
        // Shrink for half the duration, swap the visible scene, grow for the other half, then
        // finish. With 1.5 s each half is 45 frames. Without the closing finish() call the
        // transition would stay on stage, and the nullptr ends the argument list.
        iris->runAction(Sequence::create(ScaleTo::create(duration_ / 2, 1.0f), CallFunc::create([this] { hideOutShowIn(); }),
                                         ScaleTo::create(duration_ / 2, 17.0f), CallFunc::create([this] { finish(); }),
                                         nullptr));
    }
    void onExit() override {
        TransitionScene::onExit();
        // The tag given in onEnter finds the picture again; false removes it without cleanup.
        removeChildByTag(kSceneFadeTag, false);
    }
    // A plain pointer that holds no reference. The node lives as a child of the transition, so it
    // is read only while the transition is on stage.
    Node* iris = nullptr;
};

TEST_F(SceneTest, AGameTransitionRunsItsOwnEffectToTheEnd) {
    Director& d = Director::instance();
    Scene* a = Scene::create();
    d.runWithScene(a);
    frames(1);
    Scene* b = Scene::create();
    auto* t = IrisLike::create(1.5f, b);
    d.replaceScene(t);
    frames(1 + 45);  // half the duration after the effect's first step
    EXPECT_FLOAT_EQ(t->iris->getScale(), 1.0f);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    frames(44);
    // This is the 90th frame, when a plain 1.5 s transition's timer would fire. The effect ends in
    // the 91st, as its first step takes no time, so a base timer still running would show up here.
    EXPECT_FALSE(t->isFinished()) << "only the effect ends a subclass";
    frames(1);
    EXPECT_FLOAT_EQ(t->iris->getScale(), 17.0f);
    EXPECT_TRUE(t->isFinished());
    EXPECT_EQ(d.getRunningScene(), t);
    // Finishing only hands the incoming scene over; the director takes it in the following frame.
    frames(1);
    EXPECT_EQ(d.getRunningScene(), b);
}

TEST_F(SceneTest, ReplacingATransitionWhileItRunsReleasesBothItsScenes) {
    Director& d = Director::instance();
    d.runWithScene(LifeScene::create(&log, "A"));
    frames(1);
    d.replaceScene(TransitionScene::create(1.0f, LifeScene::create(&log, "B")));
    frames(10);
    log.clear();
    Scene* c = LifeScene::create(&log, "C");
    d.replaceScene(c);
    unsigned f = frame();
    frames(1);
    EXPECT_EQ(d.getRunningScene(), c);
    // A had already begun leaving when the transition entered, so only its exit remains. B had
    // entered without becoming ready, yet it still gets both leaving and exit, so an enter is
    // always paired with an exit here.
    EXPECT_EQ(log, (std::vector<std::string>{at("A:exit", f), at("B:leaving", f), at("B:exit", f), at("C:enter", f),
                                             at("C:ready", f), at("B:gone", f), at("A:gone", f)}));
    // Two seconds, well past the end of the 1 s transition, so a surviving timer would have had
    // time to put B on stage.
    frames(120);
    EXPECT_EQ(d.getRunningScene(), c) << "the old transition's timer is gone with it";
}

TEST_F(SceneTest, ResetReleasesTheRunningAndThePendingScene) {
    Director& d = Director::instance();
    d.runWithScene(LifeScene::create(&log, "A"));
    frames(1);
    d.replaceScene(LifeScene::create(&log, "B"));
    log.clear();
    unsigned f = frame();
    d.reset();
    // The running scene goes through its full exit, while the pending one never entered and is
    // just released. The notes still carry the old frame number, so the count is cleared only
    // after both are gone.
    EXPECT_EQ(log, (std::vector<std::string>{at("A:leaving", f), at("A:exit", f), at("A:gone", f), at("B:gone", f)}));
    EXPECT_EQ(d.getRunningScene(), nullptr);
    EXPECT_EQ(d.getTotalTime(), 0.0);
}

TEST_F(SceneTest, FrameTimeAdvancesAfterEachFrame) {
    Director& d = Director::instance();
    d.runWithScene(Scene::create());
    std::vector<double> stamps;
    frames(1);
    d.getRunningScene()->schedule("t", [&](float) { stamps.push_back(Trace::instance().time()); }, 0);
    frames(3);
    ASSERT_EQ(stamps.size(), 3u);
    // The timer starts in the second frame, after one frame's time has been added, so the first
    // stamp is 1/60. The total is 4/60 because the last frame's time is added after its callback
    // has run.
    for (size_t i = 0; i < stamps.size(); ++i) EXPECT_NEAR(stamps[i], (i + 1) / 60.0, 1e-6);
    EXPECT_NEAR(d.getTotalTime(), 4 / 60.0, 1e-6);
}
