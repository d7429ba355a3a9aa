// Action timing: the first step, sequences, spawns, repeats, rotations the
// short way, jumps, blinks, the easings, and actions that tear down their
// own node or scene.
#include <cmath>
#include <functional>

#include "engine/actions/Actions.h"
#include "test_core_support.h"

using namespace eng;
using coretest::frames;
using coretest::kDt;

namespace {

// Steps actions on nodes frame by frame and compares positions, scales, opacity, visibility and
// call-back order with worked values. Most tests put a node into the fixture's scene with addNode,
// start an action through runAction and advance time with frames; a few call startWithTarget and
// update themselves to sample a curve at an exact t. The frame counts rest on a step of 1/60 s and
// on a first step that adds no time, hence the recurring 1 + n. Probe writes starts and stops into
// a log owned by the test, so order can be checked as well as values.
class ActionTest : public coretest::StageTest {
protected:
    // The node joins the scene at once because actions of a node off stage do not advance. The
    // returned pointer is a plain one, so use it while the node is still in the tree.
    Node* addNode(Vec2 pos = Vec2()) {
        Node* n = Node::create();
        n->setPosition(pos);
        scene->addChild(n);
        return n;
    }
};

// An action that records its life: start, each update's t, stop.
class Probe : public ActionInterval {
public:
    // The new probe goes to the release pool, so whatever runs it has to hold its own reference.
    // The log is borrowed: stop() still writes through the pointer, so the vector must outlive the
    // probe's last stop.
    static Probe* create(float d, std::vector<std::string>* log, std::string name) {
        auto* p = new Probe();
        p->initWithDuration(d);
        p->log_ = log;
        p->name_ = std::move(name);
        p->autorelease();
        return p;
    }
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        log_->push_back(name_ + ":start");
    }
    void update(float t) override { lastT = t; }
    // Runs both when the probe's time is over and when it is cut short, so a ":stop" entry alone
    // does not tell which of the two happened.
    void stop() override {
        log_->push_back(name_ + ":stop");
        ActionInterval::stop();
    }
    float lastT = -1;

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

}  // namespace

// A move of 60 over 1 s covers 1 unit per frame, so the position reads directly as the number of
// frames after the first step.
TEST_F(ActionTest, FirstStepAddsNoTimeThenEachFrameAddsDt) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    frames(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.0f) << "first step: elapsed stays 0";
    frames(1);
    EXPECT_NEAR(n->getPositionX(), 1.0f, 1e-4);
    // Frame 60 in total, but only 59/60 s has elapsed, so the action must still be running at 59.
    // The 61st frame brings it to the end.
    frames(58);
    EXPECT_NEAR(n->getPositionX(), 59.0f, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "done when elapsed >= duration";
}

TEST_F(ActionTest, FramesUntilDoneFollowTheDuration) {
    // Frames the action stays in the manager: one for the first step, then
    // duration / dt more; a zero-length action finishes on its first step.
    struct Case {
        float duration;
        int framesRunning;
    } cases[] = {{0.0f, 1}, {0.1f, 7}, {0.25f, 16}, {0.5f, 31}, {1.0f, 61}, {2.0f, 121}};
    for (const Case& c : cases) {
        // A fresh node for each duration keeps the running-action count down to the one action
        // being measured.
        Node* n = addNode();
        n->runAction(DelayTime::create(c.duration));
        int count = 0;
        // The cap of 1000 turns an action that never finishes into a failed count instead of an
        // endless loop; the longest case needs 121 frames.
        while (n->getNumberOfRunningActions() > 0 && count < 1000) {
            frames(1);
            ++count;
        }
        EXPECT_EQ(count, c.framesRunning) << "duration " << c.duration;
        n->removeFromParent();
    }
}

TEST_F(ActionTest, ActionsOfANodeOffStageWait) {
    // No parent holds the node yet, so the RefPtr keeps it alive through the ten frames before it
    // joins the scene.
    RefPtr<Node> n(Node::create());
    n->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    frames(10);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.0f);
    scene->addChild(n.get());
    frames(1);  // first step once on stage
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.0f);
    // 30 frames are the full 0.5 s. The ten frames spent off stage count for nothing, and neither
    // does the first step on stage.
    frames(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30.0f);
}

TEST_F(ActionTest, SequenceSplitsTimeByStepDurations) {
    Node* n = addNode();
    std::vector<double> calls;
    n->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)), MoveBy::create(0.25f, Vec2(0, 30)),
                                  CallFunc::create([&] { calls.push_back(Director::instance().getTotalTime()); }),
                                  nullptr));
    // Frames add up from sample to sample: 15 is 0.25 s, half of the first move; 30 is 0.5 s, its
    // end; 36 is 0.6 s, which is 0.1 s into the 0.25 s second move, so y = 30 * 0.4 = 12; 45 is
    // 0.75 s, the end of the sequence.
    struct Sample {
        int frames;  // after the first step
        float x, y;
    } samples[] = {{15, 15, 0}, {15, 30, 0}, {6, 30, 12}, {9, 30, 30}};
    frames(1);
    for (const Sample& s : samples) {
        frames(s.frames);
        EXPECT_NEAR(n->getPositionX(), s.x, 1e-3);
        EXPECT_NEAR(n->getPositionY(), s.y, 1e-3);
    }
    ASSERT_EQ(calls.size(), 1u) << "the call-back at the end runs once, on the last step";
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    frames(10);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ActionTest, SequenceStartsStepsWhenReachedAndInstantsFireInOrder) {
    Node* n = addNode(Vec2(5, 5));
    std::vector<std::string> log;
    // Hidden beforehand, so that the later visibility check proves Show really ran.
    n->setVisible(false);
    n->runAction(Sequence::create({CallFunc::create([&] { log.push_back("first"); }), Show::create(),
                                   DelayTime::create(0.5f), Place::create(Vec2(100, 200)),
                                   CallFunc::create([&] { log.push_back("last"); }), Hide::create()}));
    // Instant steps take no time, so the call-back and Show both fire in this one frame and the
    // sequence then sits in the delay.
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"first"}) << "a leading call-back runs on the first frame";
    EXPECT_TRUE(n->isVisible());
    // 30 frames so far, but 29/60 s elapsed: one frame short of the end of the delay, so Place
    // must not have fired.
    frames(29);
    EXPECT_EQ(n->getPosition(), Vec2(5, 5));
    // The delay ends at 0.5 s and the three instants behind it fire in this same frame, in order.
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(n->getPosition(), Vec2(100, 200));
    EXPECT_FALSE(n->isVisible());
}

TEST_F(ActionTest, StoppingASequenceStopsTheRunningStepOnly) {
    Node* n = addNode();
    std::vector<std::string> log;
    Action* seq = n->runAction(Sequence::create(Probe::create(0.5f, &log, "a"), Probe::create(0.5f, &log, "sound"),
                                                Probe::create(0.5f, &log, "c"), nullptr));
    // 39/60 = 0.65 s elapsed: the first probe ended at 0.5 s and the second is 0.15 s in.
    frames(40);  // into the second step
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:stop", "sound:start"}));
    n->stopAction(seq);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:stop", "sound:start", "sound:stop"}));
    // Longer than the 0.85 s the sequence had left, so a third step that was still going to start
    // would have shown up in the log.
    frames(60);
    EXPECT_EQ(log.size(), 4u) << "the later step never starts";
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart) {
    Node* n = addNode();
    std::vector<std::string> log;
    auto* spawn = Spawn::create(MoveBy::create(1.0f, Vec2(60, 0)), ScaleTo::create(0.5f, 2.0f),
                                Probe::create(0.25f, &log, "short"), nullptr);
    // The length of the whole is the maximum of the parts (1.0, 0.5, 0.25), not their sum.
    EXPECT_FLOAT_EQ(spawn->duration(), 1.0f);
    n->runAction(spawn);
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"short:start"}) << "all parts start together";
    frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"short:start", "short:stop"})) << "a part stops when its time is over";
    // Now 0.5 s: the scaling has just reached its end while the move is half way, so the spawn has
    // to keep running for the move alone.
    frames(15);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f);
    EXPECT_NEAR(n->getPositionX(), 30.0f, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    frames(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRunsItsActionAgainFromWhereTheLastRunEnded) {
    Node* n = addNode();
    int calls = 0;
    auto* rep = Repeat::create(
        Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }), nullptr), 3);
    EXPECT_FLOAT_EQ(rep->duration(), 0.75f);
    n->runAction(rep);
    // 0.25 s, exactly the end of the first run: its call-back has fired, and the second run has
    // not moved the node yet.
    frames(1 + 15);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(n->getPositionX(), 10.0f, 1e-3);
    // 37/60 s less two runs of 0.25 s leaves 0.1167 s, or 0.4667 of the third run: 20 + 10 *
    // 0.4667 = 24.6667.
    frames(22);  // 37 / 60 s: half way into the third run
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(n->getPositionX(), 24.6667f, 1e-2);
    frames(8);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(n->getPositionX(), 30.0f, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatOfZeroLengthActionsRunsThemAllAtOnce) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    // With no duration to spread the runs over, one step has to complete the four of them and
    // finish the repeat as well.
    frames(1);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTimeAndRestartsCleanly) {
    Node* n = addNode();
    std::vector<std::string> log;
    // Blink 1.5 s like the hint hand: fade in 0.5, wait 0.5, fade out 0.3, wait 0.2.
    n->runAction(RepeatForever::create(Sequence::create(FadeIn::create(0.5f), DelayTime::create(0.5f),
                                                        FadeOut::create(0.3f), DelayTime::create(0.2f), nullptr)));
    frames(1);
    EXPECT_EQ(n->getOpacity(), 0);
    frames(30);
    EXPECT_EQ(n->getOpacity(), 255);
    // 30 frames of waiting, then 18 for the 0.3 s fade out: 1.3 s elapsed.
    frames(30 + 18);
    EXPECT_EQ(n->getOpacity(), 0);
    // The first 12 frames use up the last wait and reach 1.5 s. The other 12 are 0.2 s of the 0.5
    // s fade in, so the opacity is 255 * 0.4 = 102.
    frames(12 + 12);  // 0.2 s into the second run
    EXPECT_EQ(n->getOpacity(), 102);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);

    Node* m = addNode();
    m->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))));
    // 90 frames are 1.5 s, exactly three runs of 10 each. Time lost or counted twice at a restart
    // would show here as a position off 30.
    frames(1 + 90);
    EXPECT_NEAR(m->getPositionX(), 30.0f, 1e-3);
}

TEST_F(ActionTest, RotateToTakesTheShortWay) {
    // The turn is added to the starting angle, so the end may lie outside 0 to 360: 350 to 10
    // turns +20 and ends at 370, and 0 to 270 turns -90 and ends at -90. An exact half turn goes
    // the positive way, whichever sign the target has: 90 to -90 ends at 270.
    struct Case {
        float from, to;
        float half;  // rotation half way
        float end;
    } cases[] = {
        {0, 90, 45, 90},      {0, 270, -45, -90},     {350, 10, 360, 370},   {10, 350, 0, -10},
        {0, 180, 90, 180},    {0, -180, 90, 180},     {90, -90, 180, 270},   {720, 30, 735, 750},
        {-170, 170, -180, -190}, {45, 45, 45, 45},
    };
    for (const Case& c : cases) {
        Node* n = addNode();
        n->setRotation(c.from);
        auto* r = RotateTo::create(1.0f, c.to);
        r->startWithTarget(n);
        r->update(0.5f);
        EXPECT_NEAR(n->getRotation(), c.half, 1e-3) << c.from << " -> " << c.to;
        r->update(1.0f);
        EXPECT_NEAR(n->getRotation(), c.end, 1e-3) << c.from << " -> " << c.to;
        // std::remainder gives the signed distance to the nearest multiple of 360, so an end of
        // 370 for a target of 10 counts as 0.
        EXPECT_NEAR(std::remainder(n->getRotation() - c.to, 360.0f), 0.0f, 1e-3) << "ends facing the target";
    }
}

TEST_F(ActionTest, JumpFollowsTheHopFormula) {
    // Each y is hop height plus the straight share of 20. At t = 0.125 the first of two hops is a
    // quarter done: 50 * 4 * 0.25 * 0.75 = 37.5, plus 20 * 0.125 = 2.5. At t = 0.5 the node is
    // between hops, so only the 10 remains.
    struct Case {
        float t;
        float x, y;  // offsets from the start for JumpBy(1, (100, 20), 50, 2)
    } cases[] = {
        {0.0f, 0, 0},     {0.125f, 12.5f, 37.5f + 2.5f}, {0.25f, 25, 50 + 5}, {0.5f, 50, 0 + 10},
        {0.625f, 62.5f, 37.5f + 12.5f}, {1.0f, 100, 20},
    };
    Node* n = addNode(Vec2(10, 10));
    auto* j = JumpBy::create(1.0f, Vec2(100, 20), 50, 2);
    j->startWithTarget(n);
    for (const Case& c : cases) {
        j->update(c.t);
        EXPECT_NEAR(n->getPositionX(), 10 + c.x, 1e-3) << "t " << c.t;
        EXPECT_NEAR(n->getPositionY(), 10 + c.y, 1e-3) << "t " << c.t;
    }
    Node* m = addNode(Vec2(300, 100));
    // JumpTo takes an absolute target: from x = 300 to 200 half way is 250, and the single hop is
    // then at its peak, 100 + 40.
    auto* to = JumpTo::create(1.0f, Vec2(200, 100), 40, 1);
    to->startWithTarget(m);
    to->update(0.5f);
    EXPECT_NEAR(m->getPositionX(), 250, 1e-3);
    EXPECT_NEAR(m->getPositionY(), 140, 1e-3);
    to->update(1.0f);
    EXPECT_EQ(m->getPosition(), Vec2(200, 100));
}

TEST_F(ActionTest, MovesAndJumpsAtTheSameTimeAddUp) {
    Node* n = addNode();
    // Both actions change the same position, so each must add its own share to what the other has
    // done; writing start plus offset would wipe out the other's part.
    n->runAction(Spawn::create(MoveBy::create(1.0f, Vec2(60, 0)), JumpBy::create(1.0f, Vec2(0, 30), 10, 1), nullptr));
    frames(61);
    EXPECT_NEAR(n->getPositionX(), 60.0f, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 30.0f, 1e-3);
}

TEST_F(ActionTest, BlinkFollowsItsRuleAndRestoresVisibility) {
    struct Case {
        float t;
        bool visible;
    } cases[] = {{0.0f, false}, {0.1f, false}, {0.2f, false}, {0.3f, true}, {0.45f, true},
                 {0.55f, false}, {0.8f, true}};
    // The blink pattern is the same whether the node began visible or hidden; the starting state
    // matters only for what stop() puts back.
    for (bool original : {true, false}) {
        Node* n = addNode();
        n->setVisible(original);
        auto* b = Blink::create(1.0f, 2);  // visible while (t mod 0.5) > 0.25
        b->startWithTarget(n);
        for (const Case& c : cases) {
            b->update(c.t);
            EXPECT_EQ(n->isVisible(), c.visible) << "t " << c.t;
        }
        b->stop();
        EXPECT_EQ(n->isVisible(), original);
    }
    Node* n = addNode();
    n->runAction(Blink::create(0.5f, 3));
    // Three blinks make slots of 1/3. 0.4 mod 1/3 is about 0.067, below the slot's midpoint of
    // 0.167, hence hidden.
    frames(1 + 12);  // t = 0.4: in the hidden part of the second blink
    EXPECT_FALSE(n->isVisible());
    n->stopAllActions();
    EXPECT_TRUE(n->isVisible()) << "stopped half way, the original visibility comes back";
}

TEST(Easing, CurvesAtAFewPoints) {
    // The curves leave the range 0 to 1 on the way, so code using them must accept negative
    // progress and progress above 1. They still meet 0 and 1 at the two ends, which lets an eased
    // action finish exactly on its target.
    struct Case {
        float t, backIn, backInOut, elastic03, elastic045;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {0.25f, -0.0641366f, -0.0996818f, -0.0055243f, -0.0027621f},
        {0.5f, -0.0876975f, 0.5f, -0.015625f, 0.0239389f},
        {0.75f, 0.1825903f, 1.0996818f, 0.0883883f, -0.1661158f},
        {0.9f, 0.5911720f, 1.0375186f, -0.25f, 0.0868241f},
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ease::backIn(c.t), c.backIn, 1e-5) << c.t;
        EXPECT_NEAR(ease::backInOut(c.t), c.backInOut, 1e-5) << c.t;
        EXPECT_NEAR(ease::elasticIn(c.t, 0.3f), c.elastic03, 1e-5) << c.t;
        EXPECT_NEAR(ease::elasticIn(c.t, 0.45f), c.elastic045, 1e-5) << c.t;
    }
}

TEST_F(ActionTest, EasedActionsReshapeTheirInnerAction) {
    // Pairs an easing action with the bare curve it should apply; the move's position must equal
    // 100 times the curve. For EaseBackIn at a quarter that is about -6.4, so the node first moves
    // backwards.
    struct Case {
        std::function<ActionInterval*(ActionInterval*)> wrap;
        std::function<float(float)> curve;
    } cases[] = {
        {[](ActionInterval* a) { return EaseBackIn::create(a); }, ease::backIn},
        {[](ActionInterval* a) { return EaseBackInOut::create(a); }, ease::backInOut},
        {[](ActionInterval* a) { return EaseElasticIn::create(a, 0.45f); },
         [](float t) { return ease::elasticIn(t, 0.45f); }},
    };
    for (const Case& c : cases) {
        Node* n = addNode();
        n->runAction(c.wrap(MoveBy::create(1.0f, Vec2(100, 0))));
        frames(1 + 15);
        EXPECT_NEAR(n->getPositionX(), 100 * c.curve(0.25f), 1e-3);
        frames(30);
        EXPECT_NEAR(n->getPositionX(), 100 * c.curve(0.75f), 1e-3);
        frames(15);
        EXPECT_NEAR(n->getPositionX(), 100.0f, 1e-3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, PropertyActionsAQuarterOfTheWay) {
    // Every node starts at (10, 10), scale 1, opacity 100, colour (200, 200, 155).
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    } cases[] = {
        {"ScaleTo", [] { return ScaleTo::create(1, 3.0f, 0.0f); },
         [](Node* n) { EXPECT_NEAR(n->getScaleX(), 1.5f, 1e-5); EXPECT_NEAR(n->getScaleY(), 0.75f, 1e-5); }},
        {"ScaleBy", [] { return ScaleBy::create(1, 3.0f, 0.5f); },
         [](Node* n) { EXPECT_NEAR(n->getScaleX(), 1.5f, 1e-5); EXPECT_NEAR(n->getScaleY(), 0.875f, 1e-5); }},
        {"RotateBy", [] { return RotateBy::create(1, -90); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), -22.5f, 1e-4); }},
        {"MoveTo", [] { return MoveTo::create(1, Vec2(30, 50)); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 15, 1e-4); EXPECT_NEAR(n->getPositionY(), 20, 1e-4); }},
        {"FadeIn", [] { return FadeIn::create(1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 64); }},
        {"FadeOut", [] { return FadeOut::create(1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 191); }},
        {"FadeTo", [] { return FadeTo::create(1, 0); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 75); }},
        {"TintTo", [] { return TintTo::create(1, 0, 100, 255); },
         [](Node* n) { EXPECT_EQ(n->getColor(), (Color3B{150, 175, 180})); }},
    };
    for (const Case& c : cases) {
        Node* n = addNode(Vec2(10, 10));
        n->setOpacity(100);
        n->setColor(Color3B{200, 200, 155});
        n->runAction(c.make());
        frames(1 + 15);
        // The check functions do not know which case they belong to, so the trace adds the
        // action's name to their failure messages.
        SCOPED_TRACE(c.name);
        c.check(n);
    }
}

TEST_F(ActionTest, FlipActionsCallTheNodesFlip) {
    // Records the flips in plain flags, which shows that the actions go through the virtual
    // setters and need no sprite.
    struct Flippy : Node {
        void setFlippedX(bool f) override { fx = f; }
        void setFlippedY(bool f) override { fy = f; }
        bool isFlippedX() const override { return fx; }
        bool isFlippedY() const override { return fy; }
        bool fx = false, fy = false;
    };
    auto* n = new Flippy();
    n->autorelease();
    scene->addChild(n);
    n->runAction(Sequence::create(FlipX::create(true), FlipY::create(true), DelayTime::create(0.1f),
                                  FlipX::create(false), nullptr));
    frames(1);
    EXPECT_TRUE(n->fx);
    EXPECT_TRUE(n->fy);
    // Six frames end the 0.1 s delay and the last FlipX fires; the vertical flip must stay as it
    // was.
    frames(6);
    EXPECT_FALSE(n->fx);
    EXPECT_TRUE(n->fy);
}

TEST_F(ActionTest, AnActionStartedASecondTimeStartsCleanly) {
    Node* n = addNode();
    // The node lets go of the action once it is done, so this reference is what keeps it alive for
    // the second run.
    RefPtr<Action> move(MoveBy::create(0.5f, Vec2(10, 0)));
    n->runAction(move.get());
    frames(31);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    n->runAction(move.get());
    // A first step plus 0.25 s, half of the move. The second run has to take its start from the
    // current position, 10, and begin with zero elapsed time, giving 15.
    frames(16);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-3);
    frames(15);
    EXPECT_FLOAT_EQ(n->getPositionX(), 20);
}

TEST_F(ActionTest, CallBacksMayTearDownTheirOwnNodeOrScene) {
    // Each case ends with the node gone or its actions gone, without touching freed memory.
    Node* a = addNode();
    // The node is removed from inside its own sequence, with a move still to come that must not
    // start.
    a->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([](Node* self) { self->removeFromParent(); }),
                                  MoveBy::create(1, Vec2(5, 5)), nullptr));
    Node* b = addNode();
    Node* c = addNode();
    // Removes a sibling that has a running action of its own, while the actions are being stepped.
    b->runAction(Sequence::create(CallFunc::create([c] { c->removeFromParent(); }), nullptr));
    c->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    Node* d = addNode();
    // Stops the outer repeat from inside its inner action, so the repeat must not begin another
    // run afterwards.
    d->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.05f), CallFuncN::create([](Node* self) { self->stopAllActions(); }), nullptr)));
    frames(10);
    // The nodes a and c have been removed, which leaves b and d.
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_EQ(d->getNumberOfRunningActions(), 0u);

    Node* e = addNode();
    e->runAction(CallFunc::create([] { Director::instance().replaceScene(Scene::create()); }));
    // A second action on the same node, so there is still something queued behind the call-back
    // that replaces the scene.
    e->runAction(MoveBy::create(1, Vec2(10, 0)));
    frames(3);
    EXPECT_NE(Director::instance().getRunningScene(), scene);
}

TEST_F(ActionTest, ActionsStartedDuringTheStepWaitForTheNextFrame) {
    // Whether the node that starts the action steps before or after the
    // node it starts it on, the new action's first step comes next frame.
    for (bool starterFirst : {true, false}) {
        Node* starter = Node::create();
        Node* other = Node::create();
        scene->addChild(starter);
        scene->addChild(other);
        int calls = 0;
        // Captures other by value and calls by reference; the nested call-back raises calls only
        // when its own first step comes, which is what the two counts below tell apart.
        auto go = CallFunc::create([&, other] { other->runAction(CallFunc::create([&] { ++calls; })); });
        if (starterFirst) {
            starter->runAction(go);
            // The endless rotation gives the other node a running action beforehand, so the order
            // of the two runAction calls decides which node steps first.
            other->runAction(RepeatForever::create(RotateBy::create(1, 1)));
        } else {
            other->runAction(RepeatForever::create(RotateBy::create(1, 1)));
            starter->runAction(go);
        }
        frames(1);
        EXPECT_EQ(calls, 0) << starterFirst;
        frames(1);
        EXPECT_EQ(calls, 1) << starterFirst;
        starter->removeFromParent();
        other->removeFromParent();
    }
}

TEST_F(ActionTest, SpeedRunsItsActionFasterOrSlower) {
    struct Case {
        float speed;
        int framesRunning;  // a one-second move: first step, then 60 / speed more
    } cases[] = {{2.0f, 31}, {0.5f, 121}, {1.0f, 61}};
    for (const Case& c : cases) {
        Node* n = addNode();
        n->runAction(Speed::create(MoveBy::create(1.0f, Vec2(60, 0)), c.speed));
        int count = 0;
        while (n->getNumberOfRunningActions() > 0 && count < 1000) {
            frames(1);
            ++count;
        }
        EXPECT_EQ(count, c.framesRunning) << c.speed;
        // Speed changes how long the move takes, not how far it goes.
        EXPECT_FLOAT_EQ(n->getPositionX(), 60.0f);
        n->removeFromParent();
    }
}

TEST(ActionCreate, BadArgumentsGiveNull) {
    EXPECT_EQ(Sequence::create({}), nullptr);
    // A null with another action after it makes the whole creation fail, instead of quietly
    // yielding a sequence of the steps before it. The cast gives the null the type of an action,
    // unlike the bare nullptr that closes the lists elsewhere.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), static_cast<FiniteTimeAction*>(nullptr), DelayTime::create(1)), nullptr);
    EXPECT_EQ(Spawn::create({}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseBackIn::create(nullptr), nullptr);
    // This test has no fixture and steps no frames, so it empties the pool itself to let go of the
    // DelayTime objects made above.
    ReleasePool::instance().drain();
}
