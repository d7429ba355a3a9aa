// The shared scene components' timing rules: the sound action, the hint
// pointer and the celebration particles, stepped frame by frame on a stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameTestUtil.h"
#include "common/CaptureHiding.h"
#include "common/ComplimentGate.h"
#include "common/EyeGlance.h"
#include "common/Flights.h"
#include "common/HintAnimation.h"
#include "common/ParticleSetup.h"
#include "common/SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/platform/Sound.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using gametest::GameTest;
using namespace eng;

namespace {

// Game time of a trace line.
double timeOf(const std::string& line) {
    // Gives -1 for a line without a time. The searched text is four characters long, hence the 4
    // below, and the number ends where stod meets the next non-digit.
    const size_t at = line.find("\"t\":");
    return at == std::string::npos ? -1 : std::stod(line.substr(at + 4));
}

// One frame of slack: an action's first step adds no time.
constexpr double kFrame = 1.0 / 60.0;

}  // namespace

// A stage of one plain layer that the components are added to.
class ComponentTest : public GameTest {
protected:
    // The base fixture must be ready before a scene can start. The final forget() drops the trace
    // lines of the start, so the tests count only what they cause themselves.
    void SetUp() override {
        GameTest::SetUp();
        Scene* s = Scene::create();
        stage_ = Layer::create();
        s->addChild(stage_);
        start(s);
        forget();
    }
    // Adds the new trace lines to seen_ and filters the whole of it, so a count covers everything
    // since the last forget(), not just the lines since the previous call.
    std::vector<std::string> lines(std::initializer_list<std::string> parts) {
        collect();
        return gametest::matching(seen_, parts);
    }
    Layer* stage_ = nullptr;
};

// ---------------------------------------------------------------- sound action

using SoundActionTest = ComponentTest;

TEST_F(SoundActionTest, TheDurationCutsTheSound) {
    Sprite* s = Sprite::create("btn_setting.png");
    stage_->addChild(s);
    // The null pointer ends the variable argument list of the sequence and must stay last.
    s->runAction(Sequence::create(DelayTime::create(0.5f), SoundAction::create(1.0f, "sparkle.mp3"), nullptr));
    run(2.0);
    auto plays = lines({"\"sfx\"", "\"play\"", "sparkle.mp3"});
    auto stops = lines({"\"sfx\"", "\"stop\""});
    ASSERT_EQ(plays.size(), 1u);
    ASSERT_EQ(stops.size(), 1u);
    // Two frames of slack are about 0.033 s: the delay and the sound action can each lose a frame
    // on their first step.
    EXPECT_NEAR(timeOf(plays[0]), 0.5, 2 * kFrame);
    EXPECT_NEAR(timeOf(stops[0]) - timeOf(plays[0]), 1.0, 2 * kFrame);
    // The stop names the id the play got.
    const std::string id = plays[0].substr(plays[0].find("\"id\":"), plays[0].find(",\"file\"") - plays[0].find("\"id\":"));
    // The compared piece runs from "id": up to the comma before "file", so a stop for some other
    // sound would not pass.
    EXPECT_TRUE(gametest::contains(stops[0], id)) << stops[0];
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(SoundActionTest, StoppingTheTargetCutsTheSoundAtOnce) {
    Sprite* s = Sprite::create("btn_setting.png");
    stage_->addChild(s);
    s->runAction(SoundAction::create(2.6f, "sparkle.mp3"));
    run(0.5);
    EXPECT_EQ(lines({"\"sfx\"", "\"stop\""}).size(), 0u);
    s->stopAllActions();
    // No frame runs between stopping the actions and this check, so the stop has to come from
    // stopAllActions() itself and not from a later step.
    auto stops = lines({"\"sfx\"", "\"stop\""});
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NEAR(timeOf(stops[0]), 0.5, 2 * kFrame);
    run(3.0);
    // Now 3.5 s in, past the full 2.6 s: the count is still one, so the sound is not stopped a
    // second time when its time would have ended.
    EXPECT_EQ(lines({"\"sfx\"", "\"stop\""}).size(), 1u);
}

TEST_F(SoundActionTest, StepsInARowEachEndWithTheirOwnStep) {
    Sprite* s = Sprite::create("btn_setting.png");
    stage_->addChild(s);
    s->runAction(Sequence::create(SoundAction::create(0.5f, "sparkle.mp3"), SoundAction::create(0.75f, "particle 2.mp3"),
                                  nullptr));
    run(2.0);
    auto first = lines({"\"play\"", "sparkle.mp3"});
    auto second = lines({"\"play\"", "particle 2.mp3"});
    auto stops = lines({"\"sfx\"", "\"stop\""});
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(stops.size(), 2u);
    // The first is cut as the second starts, the second when its own time is over.
    EXPECT_NEAR(timeOf(stops[0]), timeOf(second[0]), 1e-9);
    // The second sound starts when the first action's 0.5 s are over, and its own 0.75 s count
    // from there, which puts the last stop near 1.25 s.
    EXPECT_NEAR(timeOf(second[0]) - timeOf(first[0]), 0.5, 2 * kFrame);
    EXPECT_NEAR(timeOf(stops[1]) - timeOf(second[0]), 0.75, 2 * kFrame);
}

TEST_F(SoundActionTest, ReverseAndCloneAreNewActionsWithTheSameSoundAndTime) {
    SoundAction* a = SoundAction::create(2.6f, "sparkle.mp3");
    // For a sound, playing in reverse means the same sound for the same time, so both calls are
    // held to the same rules.
    for (SoundAction* b : {a->reverse(), a->clone()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b, a);
        EXPECT_EQ(b->getFileName(), "sparkle.mp3");
        EXPECT_FLOAT_EQ(b->duration(), 2.6f);
        // An id of 0 means no sound has been played: a copy must not take over the id of the
        // original's sound, or it could stop it.
        EXPECT_EQ(b->getID(), 0u);
    }
}

TEST_F(SoundActionTest, MutedEffectsStillRunTheirFullTime) {
    // Sequences rely on the action's length for their timing, so a muted sound must not end its
    // action early.
    audio().setEffectsVolume(0);
    Sprite* s = Sprite::create("btn_setting.png");
    stage_->addChild(s);
    s->runAction(SoundAction::create(1.0f, "sparkle.mp3"));
    run(0.9);
    EXPECT_EQ(s->getNumberOfRunningActions(), 1u);
    // 0.9 s and 0.2 s make 1.1 s, just past the length of 1 s.
    run(0.2);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

// ---------------------------------------------------------------- hint pointer

class HintTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        hint_ = HintAnimation::create();
        stage_->addChild(hint_, 1000);
    }
    // Seen on screen: visible, scaled and not transparent.
    static bool shows(const Node* n) { return n->isVisible() && n->getScaleX() > 0 && n->getOpacity() > 0; }
    HintAnimation* hint_ = nullptr;
};

TEST_F(HintTest, StartsParkedAndTransparent) {
    for (Sprite* s : {hint_->hand(), hint_->circle()}) {
        // Far outside the 1024 x 768 stage, so an unused picture cannot be seen even if its
        // opacity changes.
        EXPECT_EQ(s->getPosition(), Vec2(1000000, 1000000));
        EXPECT_EQ(s->getOpacity(), 0);
    }
}

TEST_F(HintTest, ABlinkIsInvisibleUntilItsDelayThenInStepWithACycleStartedAtTheCall) {
    // The position is set by the call itself, before any frame and long before the delay of 2 s is
    // over.
    hint_->BlinkHint(Vec2(300, 200), 2.0f);
    Sprite* hand = hint_->hand();
    EXPECT_EQ(hand->getPosition(), Vec2(300, 200));
    // Cycle of 1.5 s: fade in 0.5 s, stay 0.5 s, fade out 0.3 s, wait 0.2 s.
    struct Sample {
        double at;    // seconds since the call
        int opacity;  // expected, give or take a frame of fading
    };
    // The cycle counts from the call and not from the end of the delay. At 1.9 s the second cycle
    // would be 0.4 s into its fade in, yet the delay still hides it. 2.65 s is 1.15 s into the
    // cycle, halfway through the 0.3 s fade out, so 127; 2.95 s is 1.45 s in, which falls in the
    // wait, so 0.
    const Sample samples[] = {{0.25, -1}, {0.75, -1}, {1.9, -1}, {2.25, 255}, {2.65, 127}, {2.95, 0}, {3.25, 127}, {3.75, 255}};
    double now = 0;
    for (const Sample& s : samples) {
        // The sample times are absolute, so only the difference to the last one is run.
        run(s.at - now);
        now = s.at;
        if (s.opacity < 0) {
            EXPECT_FALSE(shows(hand)) << "at " << s.at;
            continue;
        }
        EXPECT_FLOAT_EQ(hand->getScaleX(), 1.0f) << "at " << s.at;
        // One frame of the 0.3 s fade out changes the opacity by 255 / 18, about 14, so 16 allows
        // a single frame of error.
        EXPECT_NEAR(hand->getOpacity(), s.opacity, 16) << "at " << s.at;
    }
}

TEST_F(HintTest, AOneWayHintWithRepeatOneEndsStillAndVisibleAtItsStart) {
    // Waits 0.5 s, then slides from (100, 100) to (400, 300) in 1 s, once. The hand stands 50 to
    // the right of the path, so its start reads (150, 100).
    hint_->OneWayHintAnimation(0.5f, 100, 100, 400, 300, 1, 1);
    EXPECT_EQ(count({"\"log\"", "hay ooooooooooooooooooooooooooooooooooooooooooooooooooooo"}), 1u);
    Sprite* hand = hint_->hand();
    run(0.4);
    EXPECT_EQ(hand->getPosition(), Vec2(150, 100));
    run(0.6);  // halfway along the path
    EXPECT_TRUE(shows(hand));
    // At 1.0 s the slide is half done: 100 + 150 + 50 gives x = 300, and y is 200. A frame moves
    // the hand 5 units in x, so 10 is two frames.
    EXPECT_NEAR(hand->getPositionX(), 300, 10);
    EXPECT_NEAR(hand->getPositionY(), 200, 10);
    run(0.6);  // slid, hidden, back at the start, waiting
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), Vec2(150, 100));
    run(1.0);
    EXPECT_TRUE(shows(hand));
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_EQ(hand->getPosition(), Vec2(150, 100));
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(HintTest, RepeatMinusOneKeepsSlidingUntilHidden) {
    hint_->OneWayHintAnimation(0, 100, 100, 400, 300, -1, 1);
    // Runs of 1.2 s (1 s sliding, 0.2 s waiting at the start): 0.6 s into the eleventh.
    run(12.6);
    EXPECT_GT(hint_->hand()->getNumberOfRunningActions(), 0u);
    // The small tolerance also shows that ten repeats have not piled up a delay of more than about
    // two frames.
    EXPECT_NEAR(hint_->hand()->getPositionX(), 150 + 300 * 0.6, 10);
    hint_->HideHint();
    EXPECT_EQ(hint_->hand()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hint_->hand()->getOpacity(), 0);
}

TEST_F(HintTest, EachPictureReplacesOnlyItsOwnHint) {
    hint_->OneWayHintAnimation(0, 100, 100, 400, 300, -1, 1);
    hint_->RoundHint(Vec2(600, 500), 0.5f);
    run(0.3);
    EXPECT_EQ(hint_->circle()->getOpacity(), 0);
    run(0.5);
    EXPECT_TRUE(shows(hint_->circle()));
    // Above the hint layer's own 1000 and above the ordinary bursts, which sit at 10000.
    EXPECT_EQ(hint_->circle()->getLocalZOrder(), 100000);
    // A blink replaces the slide at once, at its own point.
    hint_->BlinkHint(Vec2(700, 200), 0);
    EXPECT_EQ(hint_->hand()->getPosition(), Vec2(700, 200));
    run(0.6);
    // Had the slide survived the blink, it would have moved the hand away from this point by now.
    EXPECT_EQ(hint_->hand()->getPosition(), Vec2(700, 200));
    hint_->HideHint();
    // Hiding the hand must leave the circle's actions running; the lines below check the same the
    // other way round.
    EXPECT_GT(hint_->circle()->getNumberOfRunningActions(), 0u);
    hint_->BlinkHint(Vec2(700, 200), 0);
    hint_->HideRoundHint();
    EXPECT_EQ(hint_->circle()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hint_->circle()->getOpacity(), 0);
    EXPECT_GT(hint_->hand()->getNumberOfRunningActions(), 0u);
}

// ---------------------------------------------------------------- celebrations

class CelebrationTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        party_ = ParticleSetup::create();
        stage_->addChild(party_, 10000);
    }
    // Looks at direct children only and passes over those that are not particle systems.
    std::vector<ParticleSystem*> bursts() {
        std::vector<ParticleSystem*> out;
        for (Node* c : party_->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(c)) out.push_back(p);
        return out;
    }
    ParticleSetup* party_ = nullptr;
};

TEST_F(CelebrationTest, AToolCompleteBurstComesAfterItsDelayAtThePointReadWhenItFires) {
    party_->ResetParticle(false, Vec2(100, 100), 0.1f);
    // The second booking leaves a single burst, at the second point. A point fixed at the first
    // call would put it at (100, 100).
    party_->ResetParticle(false, Vec2(420, 300), 0.1f);  // booked again before it fired
    run(0.05);
    EXPECT_TRUE(bursts().empty());
    run(0.1);
    auto b = bursts();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]->getPosition(), Vec2(420, 300));
    EXPECT_EQ(b[0]->getLocalZOrder(), 10000);
    EXPECT_TRUE(b[0]->isActive());
    EXPECT_EQ(count({"\"sfx\"", "\"play\"", "sparkle.mp3"}), 1u);
    // An ordinary burst leaves other sounds playing; only the phase burst clears them.
    EXPECT_EQ(count({"\"sfx\"", "stopAll"}), 0u);
}

TEST_F(CelebrationTest, APhaseCompleteBurstSilencesEveryEffectFirst) {
    audio().playEffect("sparkle.mp3", true);
    // The play line of the sound above is dropped, so the two lines counted below both come from
    // the burst.
    forget();
    party_->ResetParticle(true, Vec2(100, 100), 0.1f);
    run(0.2);
    collect();
    auto sfx = gametest::matching(seen_, {"\"sfx\""});
    ASSERT_EQ(sfx.size(), 2u);
    // The order matters: a stopAll after the play would silence the burst's own sound too.
    EXPECT_TRUE(gametest::contains(sfx[0], "stopAll"));
    EXPECT_TRUE(gametest::contains(sfx[1], "particle 2.mp3"));
    auto b = bursts();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]->getLocalZOrder(), 100000);
    // It keeps the place its property list gives it.
    EXPECT_EQ(b[0]->getPosition(), b[0]->config().sourcePosition);
}

TEST_F(CelebrationTest, FinishedBurstsStayButCostNothingAndMutedEffectsStillShowThem) {
    audio().setEffectsVolume(0);
    party_->ResetParticle(false, Vec2(300, 300), 0.1f);
    run(0.3);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_GT(bursts()[0]->getParticleCount(), 0u);
    party_->ResetParticle(true, Vec2(0, 0), 0.1f);
    // Long enough for both bursts to run out. They are still children afterwards, and are only
    // checked to be finished.
    run(15.0);
    auto b = bursts();
    ASSERT_EQ(b.size(), 2u);
    for (ParticleSystem* p : b) EXPECT_TRUE(p->isFinished());
}

// The share picture's hiding: every node comes back exactly as it was when
// first hidden or moved, whatever it was then.
TEST(CaptureHidingTest, PutsBackEachNodesFirstVisibilityAndPosition) {
    struct Case {
        const char* name;
        bool visible;        // before
        bool hide, move;     // what the scene does for the picture
        bool touchTwice;     // hidden or moved again before the restore
        bool visibleDuring;  // while the picture is taken
        float xDuring;
    };
    const Case cases[] = {
        {"shown, hidden", true, true, false, false, false, 30},
        {"already hidden", false, true, false, false, false, 30},
        {"moved only", true, false, true, false, true, -200},
        {"hidden and moved", true, true, true, false, false, -200},
        {"moved twice", false, false, true, true, false, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> n(Node::create());
        n->setVisible(c.visible);
        n->setPosition(30, 40);
        CaptureHiding capture;
        for (int round = 0; round < (c.touchTwice ? 2 : 1); ++round) {
            if (c.hide) capture.hide({n.get(), nullptr});
            if (c.move) capture.moveX(n.get(), -200.0f - 100.0f * round);
            if (round == 0) {
                EXPECT_EQ(n->isVisible(), c.visibleDuring);
                EXPECT_EQ(n->getPositionX(), c.xDuring);
            }
        }
        capture.restore();
        EXPECT_EQ(n->isVisible(), c.visible);
        EXPECT_EQ(n->getPosition(), Vec2(30, 40));
        EXPECT_TRUE(capture.empty());
        // A second restore changes nothing.
        n->setVisible(!c.visible);
        capture.restore();
        EXPECT_EQ(n->isVisible(), !c.visible);
    }
}

// The eyes glance by the finger's offset from the centre, scaled, and come
// back to where they stood when they were set at rest.
TEST(EyeGlanceTest, EyesMoveByTheScaledOffsetAndComeBackToRest) {
    RefPtr<Node> left(Node::create()), right(Node::create());
    left->setPosition(100, 200);
    right->setPosition(140, 205);
    EyeGlance glance({512, 404}, 0.0165f);
    glance.rest({left.get(), nullptr, right.get()});
    const struct {
        Vec2 finger, shift;
    } cases[] = {{{512, 404}, {0, 0}}, {{1024, 404}, {8.448f, 0}}, {{0, 0}, {-8.448f, -6.666f}}};
    for (const auto& c : cases) {
        glance.lookAt(c.finger);
        EXPECT_NEAR(left->getPositionX(), 100 + c.shift.x, 1e-3);
        EXPECT_NEAR(left->getPositionY(), 200 + c.shift.y, 1e-3);
        EXPECT_NEAR(right->getPositionX(), 140 + c.shift.x, 1e-3);
        EXPECT_NEAR(right->getPositionY(), 205 + c.shift.y, 1e-3);
    }
    glance.lookAhead();
    EXPECT_EQ(left->getPosition(), Vec2(100, 200));
    EXPECT_EQ(right->getPosition(), Vec2(140, 205));
}

using ComplimentGateTest = ComponentTest;

TEST_F(ComplimentGateTest, LetsOneLineThroughAndOpensItselfAGapLater) {
    ComplimentGate gate;
    gate.attach(stage_);
    EXPECT_EQ(ComplimentGate::kGap, 1.5f);
    EXPECT_TRUE(gate.isOpen());
    EXPECT_TRUE(gate.pass());
    EXPECT_FALSE(gate.pass()) << "a second line at once stays silent";
    run(1.4);
    EXPECT_FALSE(gate.isOpen());
    run(0.2);
    EXPECT_TRUE(gate.isOpen());

    // A hold restarts the gap: a closing voice late in a gap keeps the next
    // compliment a whole gap off it, not only until the earlier line's end.
    EXPECT_TRUE(gate.pass());
    run(1.0);
    gate.hold();
    run(1.0);
    EXPECT_FALSE(gate.isOpen()) << "the earlier line's reopening was dropped";
    run(0.6);
    EXPECT_TRUE(gate.isOpen());

    // Opened at once (a new visit), the countdown left behind opens nothing later.
    EXPECT_TRUE(gate.pass());
    run(1.0);
    gate.open();
    EXPECT_TRUE(gate.isOpen());
    EXPECT_TRUE(gate.pass());
    run(0.6);
    EXPECT_FALSE(gate.isOpen()) << "the first line's reopening was dropped";
    run(1.0);
    EXPECT_TRUE(gate.isOpen());
}

// ---------------------------------------------------------------- flights

using FlightsTest = ComponentTest;

namespace {

constexpr int kTag = 5000;

std::vector<RefPtr<Sprite>> flightsIn(const Node* layer) {
    std::vector<RefPtr<Sprite>> found;
    for (Node* c : layer->getChildren())
        if (c->getTag() == kTag) found.emplace_back(static_cast<Sprite*>(c));
    return found;
}

}  // namespace

// Every picture starts at the finger at scale 0, grows in its grow time while
// it moves for half a second, and is at its target, full size and hidden when
// the send lands, once; then none is left in the layer.
TEST_F(FlightsTest, PicturesFlyToTheirTargetsAndTheLastArrivalLandsOnce) {
    const Vec2 finger{300, 200};
    const std::vector<Flights::Picture> four = {{"btn_setting.png", {557, 550}},
                                                {"btn_menu.png", {653, 539}},
                                                {"btn_setting.png", {371, 426}},
                                                {"missing picture.png", {442, 430}}};
    struct Case {
        const char* name;
        size_t pictures;
        float growTime;
    };
    const Case cases[] = {{"one, growing as it moves", 1, 0.5f},
                          {"two, full size before they arrive", 2, 0.3f},
                          {"four", 4, 0.3f},
                          {"none", 0, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Flights::Picture> sent(four.begin(), four.begin() + static_cast<long>(c.pictures));
        std::vector<RefPtr<Sprite>> flights;
        int landings = 0;
        bool allInPlace = false;
        size_t stillThere = 0;  // flights in the layer during the landing
        Flights::send(stage_, finger, sent, c.growTime, kTag, [&] {
            ++landings;
            stillThere = flightsIn(stage_).size();
            allInPlace = true;
            for (size_t k = 0; k < flights.size(); ++k) {
                const Sprite* f = flights[k].get();
                allInPlace = allInPlace && f->getPosition() == sent[k].target && f->getScale() == 1.0f &&
                             !f->isVisible();
            }
        });
        flights = flightsIn(stage_);
        ASSERT_EQ(flights.size(), c.pictures);
        for (size_t k = 0; k < flights.size(); ++k) {
            EXPECT_EQ(flights[k]->getPosition(), finger);
            EXPECT_EQ(flights[k]->getScale(), 0.0f);
            EXPECT_TRUE(flights[k]->isVisible());
            EXPECT_EQ(flights[k]->getLocalZOrder(), 0);
        }
        if (!flights.empty()) {
            EXPECT_EQ(flights[0]->getFileName(), "btn_setting.png");
        }

        // Frame by frame: the first step of an action adds no time, so the
        // flights arrive on frame 31, half a second after the first step.
        constexpr int kArrival = 31;
        for (int n = 1; n <= kArrival; ++n) {
            frame();
            if (n == kArrival) break;
            const float elapsed = static_cast<float>(n - 1) / 60.0f;
            const float moved = std::min(1.0f, elapsed / Flights::kMoveTime);
            const float grown = std::min(1.0f, elapsed / c.growTime);
            for (size_t k = 0; k < flights.size(); ++k) {
                SCOPED_TRACE("frame " + std::to_string(n) + ", flight " + std::to_string(k));
                const Vec2 there = finger + (sent[k].target - finger) * moved;
                EXPECT_NEAR(flights[k]->getPositionX(), there.x, 1e-3);
                EXPECT_NEAR(flights[k]->getPositionY(), there.y, 1e-3);
                EXPECT_NEAR(flights[k]->getScale(), grown, 1e-5);
                EXPECT_TRUE(flights[k]->isVisible());
                EXPECT_EQ(flights[k]->getParent(), stage_);
            }
            ASSERT_EQ(landings, 0) << "frame " << n;
        }
        EXPECT_EQ(landings, c.pictures ? 1 : 0);
        EXPECT_EQ(allInPlace, c.pictures > 0);
        EXPECT_EQ(stillThere, c.pictures ? 1u : 0u) << "only the last one stays for the landing";
        EXPECT_TRUE(flightsIn(stage_).empty());
        for (const RefPtr<Sprite>& f : flights) EXPECT_EQ(f->getParent(), nullptr);
        run(1.0);
        EXPECT_EQ(landings, c.pictures ? 1 : 0) << "a send lands once";
    }
}

// What the landing does to the layer cannot break the flights that are
// still finishing their step; a layer torn down mid-flight takes its
// flights with it and nothing lands.
TEST_F(FlightsTest, TheLandingAndATeardownMayChangeTheLayerUnderTheFlights) {
    enum class Then { SendAgain, ClearLayer, DropLayer, DropLayerMidFlight, ReplaceSceneMidFlight };
    struct Case {
        const char* name;
        Then then;
        int landings;  // of the first send (and of one sent by its landing)
    };
    const Case cases[] = {{"the landing sends another round", Then::SendAgain, 2},
                          {"the landing empties the layer", Then::ClearLayer, 1},
                          {"the landing takes the layer off the scene", Then::DropLayer, 1},
                          {"the layer comes off the scene mid-flight", Then::DropLayerMidFlight, 0},
                          {"the scene is replaced mid-flight", Then::ReplaceSceneMidFlight, 0}};
    const std::vector<Flights::Picture> three = {
        {"btn_setting.png", {500, 400}}, {"btn_menu.png", {600, 450}}, {"btn_setting.png", {700, 500}}};
    ActionManager& actions = Director::instance().getActionManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        start(scene);
        const size_t before = actions.totalRunningActions();
        // Kept to look at afterwards, unless the layer is to go for good.
        const bool torn = c.then != Then::SendAgain && c.then != Then::ClearLayer;
        RefPtr<Node> keep(torn ? nullptr : layer);
        int landings = 0;
        std::function<void()> landed = [&] {
            ++landings;
            switch (c.then) {
            case Then::SendAgain:
                if (landings == 1) Flights::send(layer, {10, 10}, three, 0.5f, kTag, landed);
                break;
            case Then::ClearLayer: layer->removeAllChildren(); break;
            case Then::DropLayer: layer->removeFromParent(); break;  // its last reference goes
            default: break;
            }
        };
        Flights::send(layer, {100, 100}, three, 0.5f, kTag, landed);
        EXPECT_EQ(flightsIn(layer).size(), three.size());
        if (c.then == Then::DropLayerMidFlight || c.then == Then::ReplaceSceneMidFlight) {
            run(0.25);
            if (c.then == Then::DropLayerMidFlight)
                layer->removeFromParent();
            else
                Director::instance().replaceScene(Scene::create());
        }
        run(1.5);
        EXPECT_EQ(landings, c.landings);
        if (keep) {
            EXPECT_TRUE(flightsIn(keep.get()).empty());
        }
        EXPECT_EQ(actions.totalRunningActions(), before) << "no flight is left running";
    }
}
