// Timers: once, every frame, every interval, repeats with a delay,
// re-scheduling, timers of nodes off stage, and callbacks that change the
// timers or the tree while the tick runs.
#include "engine/scene/Scheduler.h"
#include "test_core_support.h"

using namespace eng;
using coretest::frames;
using coretest::kDt;

namespace {

// Timers fire at frame indexes relative to `firstFrame_`, so expected values do not depend on how
// many frames the stage set-up took.
class SchedulerTest : public coretest::StageTest {
protected:
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Records the frame index (0 = the first frame after set-up) of each firing.
    Node::TimerCallback recorder(std::vector<int>* fired, std::vector<float>* dts = nullptr) {
        // The callback keeps pointers, not copies, so the vectors must outlive the timer.
        // `firstFrame_` is read through `this` at firing time, so changing it later affects
        // recorders already made.
        return [this, fired, dts](float dt) {
            fired->push_back(static_cast<int>(Director::instance().getFrameCount()) - firstFrame_);
            if (dts) dts->push_back(dt);
        };
    }
    void SetUp() override {
        StageTest::SetUp();
        firstFrame_ = static_cast<int>(Director::instance().getFrameCount());
    }
    int firstFrame_ = 0;
};

}  // namespace

// A timer counts the tick of the frame it first runs in, so 0.5 s is 30 ticks and fires at index
// 29, not 30. A quarter second is 15 ticks: 14, then 29, 44 and 59.
TEST_F(SchedulerTest, OnceEveryFrameAndInterval) {
    // Frames (from 0) in which the timer fires during the first 61 frames.
    struct Case {
        const char* name;
        bool once;
        float time;  // delay for once, interval otherwise
        std::vector<int> expected;
    } cases[] = {
        {"once after 0.5 s", true, 0.5f, {29}},
        {"once, no delay", true, 0.0f, {0}},
        {"every 0.25 s", false, 0.25f, {14, 29, 44, 59}},
        {"every 1 s", false, 1.0f, {59}},
    };
    for (const Case& c : cases) {
        Director::instance().reset();
        Scene* s = Scene::create();
        Director::instance().runWithScene(s);
        // Brings the scene on stage before the node is added and the first frame noted; otherwise
        // index 0 would be the frame of the scene change.
        frames(1);
        Node* n = Node::create();
        s->addChild(n);
        firstFrame_ = static_cast<int>(Director::instance().getFrameCount());
        std::vector<int> fired;
        if (c.once) n->scheduleOnce("t", recorder(&fired), c.time);
        else n->schedule("t", recorder(&fired), c.time);
        frames(61);
        EXPECT_EQ(fired, c.expected) << c.name;
        // A timer that fires once is dropped after firing, while a repeating one stays until it is
        // unscheduled.
        EXPECT_EQ(n->isScheduled("t"), !c.once) << c.name;
    }
}

TEST_F(SchedulerTest, EveryFrameGetsTheFrameTimeAndIntervalsGetTheirTime) {
    Node* n = addNode();
    std::vector<int> fired;
    std::vector<float> dts, slow;
    std::vector<int> slowFired;
    n->schedule("each", recorder(&fired, &dts), 0);
    n->schedule("slow", recorder(&slowFired, &slow), 0.1f);
    frames(12);
    ASSERT_EQ(fired.size(), 12u);
    for (float dt : dts) EXPECT_FLOAT_EQ(dt, kDt);
    // 0.1 s is six frames, so the sixth tick, index 5, fires first. The callback gets the time
    // counted since its last firing, not the frame time.
    EXPECT_EQ(slowFired, (std::vector<int>{5, 11}));
    for (float dt : slow) EXPECT_NEAR(dt, 0.1f, 1e-6) << "counting restarts after each firing";
}

TEST_F(SchedulerTest, RepeatsAfterADelay) {
    Node* n = addNode();
    std::vector<int> fired;
    // The count is of repeats after the first firing, so 2 means three in all: index 29 after the
    // delay, then six frames apart at 35 and 41. The timer then removes itself.
    n->schedule("r", recorder(&fired), 0.1f, 2, 0.5f);  // at 0.5, then two more every 0.1
    frames(120);
    EXPECT_EQ(fired, (std::vector<int>{29, 35, 41}));
    EXPECT_FALSE(n->isScheduled("r"));
}

TEST_F(SchedulerTest, ReschedulingOnlyUpdatesTheInterval) {
    Node* n = addNode();
    std::vector<int> fired, other;
    n->schedule("t", recorder(&fired), 1.0f);
    frames(30);  // half a second counted
    n->schedule("t", recorder(&other), 0.25f);
    frames(1);
    // The timer kept its half second, so the shorter interval is already
    // reached; the first callback stays and there is still one timer.
    EXPECT_EQ(fired, std::vector<int>{30});
    EXPECT_TRUE(other.empty());
    frames(15);
    // Counting starts from zero after the firing at 30, so the next comes 15 frames later. Time
    // beyond the new interval is not carried over, or it would come sooner.
    EXPECT_EQ(fired, (std::vector<int>{30, 45}));
}

TEST_F(SchedulerTest, ReschedulingAMemberFunctionKeepsOneTimer) {
    struct Ticker : Node {
        void tick(float) { ++ticks; }
        int ticks = 0;
    };
    auto* t = new Ticker();
    t->autorelease();
    scene->addChild(t);
    // The member function itself serves as the key here. At 0.5 s one timer fires twice in 60
    // frames; a duplicate would make it four.
    t->schedule(&Ticker::tick, 0.5f);
    t->schedule(&Ticker::tick, 0.5f);
    EXPECT_TRUE(t->isScheduled(&Ticker::tick));
    frames(60);
    EXPECT_EQ(t->ticks, 2) << "a second schedule must not add a second timer";
    t->unschedule(&Ticker::tick);
    EXPECT_FALSE(t->isScheduled(&Ticker::tick));
    frames(60);
    EXPECT_EQ(t->ticks, 2);
}

TEST_F(SchedulerTest, TimersOfANodeOffStageWait) {
    // The reference keeps the node alive while it has no parent, both before it is added and after
    // it is removed below.
    RefPtr<Node> n(Node::create());
    std::vector<int> fired;
    n->scheduleOnce("t", recorder(&fired), 0.5f);
    frames(60);
    EXPECT_TRUE(fired.empty()) << "not on stage yet";
    scene->addChild(n.get());
    frames(29);
    EXPECT_TRUE(fired.empty());
    frames(1);
    // Waiting off stage counts no time: 60 idle frames plus a full 30 ticks gives index 89.
    EXPECT_EQ(fired, std::vector<int>{89});

    std::vector<int> every;
    n->schedule("e", recorder(&every), 0);
    frames(2);
    n->removeFromParentAndCleanup(false);  // off stage, timers kept
    frames(5);
    // Two firings before removal and none in the five frames off stage. Back on the stage the
    // timer carries on without being scheduled again, reaching five after three more frames.
    EXPECT_EQ(every.size(), 2u);
    EXPECT_TRUE(n->isScheduled("e"));
    scene->addChild(n.get());
    frames(3);
    EXPECT_EQ(every.size(), 5u);
    n->removeFromParent();  // with cleanup: timers gone
    EXPECT_FALSE(n->isScheduled("e"));
}

TEST_F(SchedulerTest, CallbacksMayChangeTimersAndTheTree) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    std::vector<std::string> log;
    // a unschedules itself after two firings and reschedules under a new key.
    int aCount = 0;
    a->schedule("a", [&](float) {
        log.push_back("a");
        if (++aCount == 2) {
            // Both calls run inside the callback of the timer they remove. The new one has no
            // delay but still waits for the next tick, so "a2" comes after "b" in the log.
            a->unschedule("a");
            a->scheduleOnce("a2", [&](float) { log.push_back("a2"); }, 0);
        }
    }, 0);
    // b removes c (whose timer comes later in the same tick) and then itself.
    b->scheduleOnce("b", [&](float) {
        log.push_back("b");
        c->removeFromParent();
        b->removeFromParent();
    }, 2 * kDt);
    c->schedule("c", [&](float) { log.push_back("c"); }, 0);
    frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "a", "b", "a2"}));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, ACallbackMayScheduleItsOwnKeyAgain) {
    Node* n = addNode();
    std::vector<int> fired;
    // A std::function because the lambda has to name itself to reschedule. The key is still in use
    // by the timer being fired, so the new request must survive that timer's end; six-frame steps
    // give 5, 11 and 17.
    std::function<void(float)> again = [&](float) {
        fired.push_back(static_cast<int>(Director::instance().getFrameCount()) - firstFrame_);
        if (fired.size() < 3) n->scheduleOnce("k", again, 0.1f);
    };
    n->scheduleOnce("k", again, 0.1f);
    frames(30);
    EXPECT_EQ(fired, (std::vector<int>{5, 11, 17}));
}

TEST_F(SchedulerTest, TimersScheduledDuringATickWaitForTheNextOne) {
    // Whichever of the two nodes comes first in the tick.
    for (bool starterFirst : {true, false}) {
        Node* starter = addNode();
        Node* other = addNode();
        std::vector<int> fired;
        firstFrame_ = static_cast<int>(Director::instance().getFrameCount());
        auto start = [&](float) { other->scheduleOnce("new", recorder(&fired), 0); };
        if (starterFirst) {
            starter->scheduleOnce("s", start, 0);
            // This idle timer makes `other` known to the scheduler before the tick in both rounds,
            // so only the order of the two nodes differs. A timer started in the same tick would
            // record 0 instead of 1.
            other->schedule("keep", [](float) {}, 0);
        } else {
            other->schedule("keep", [](float) {}, 0);
            starter->scheduleOnce("s", start, 0);
        }
        frames(3);
        EXPECT_EQ(fired, std::vector<int>{1}) << starterFirst;
        // Clears the first round's nodes and the endless "keep" timer before the next round
        // begins.
        starter->removeFromParent();
        other->removeFromParent();
    }
}

TEST(SchedulerDirect, PausedTargetsAndGlobalTimers) {
    Scheduler s;
    RefPtr<Node> target(Node::create());
    int fired = 0, global = 0;
    // The last argument starts the target paused, so its timer is held but does not fire until
    // resumeTarget. This scheduler is a local one, driven by hand without the director.
    s.schedule(target.get(), "x", [&](float) { ++fired; }, 0, Scheduler::kRepeatForever, 0, true);
    // A null target makes a timer that belongs to no node. Unscheduling the node's timers leaves
    // it in place, which is why one timer remains until everything is cleared.
    s.schedule(nullptr, "engine", [&](float) { ++global; }, 0);
    s.update(kDt);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(global, 1);
    s.resumeTarget(target.get());
    s.update(kDt);
    EXPECT_EQ(fired, 1);
    s.unscheduleAll(target.get());
    s.update(kDt);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(s.timerCount(), 1u);
    s.unscheduleEverything();
    EXPECT_EQ(s.timerCount(), 0u);
}
