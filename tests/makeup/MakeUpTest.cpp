// The make-up scene stepped frame by frame: the two colour cycles, the
// flights, the once-a-visit completion and item lines, the shared compliment
// gap, the looks carried in from the dress-up, the eyes and the share row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game/GameTestUtil.h"
#include "app/Globals.h"
#include "common/HintAnimation.h"
#include "common/SettingPanal.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "makeup/Ph2_MakeUpView.h"

using gametest::GameTest;
using namespace eng;

namespace {

// Every line the make-up can say as a compliment (the general table and the
// seven item lines).
const std::vector<std::string> kComplimentLines = {
    "AMAZING .mp3", "BEAUTIFUL .mp3", "FANTASTIC .mp3", "GORGEOUS .mp3", "GREAT .mp3",
    "I LOOK SO DIFFERENT .mp3", "IT'S PERFECT .mp3", "OH WOW WONDERFUL .mp3", "PERFECT .mp3",
    "SO STYLISH .mp3", "SO UNIQUE .mp3", "SUPERB .mp3", "THAT MATCHES MY DRESSS.mp3", "WONDERFUL .mp3",
    "GREAT LIPS STICK .mp3", "I LOVE THE EYE SHADOW .mp3", "LOVELY SHADE .mp3", "LOVELY COLOR .mp3",
    "MAKES ME LOOKS STUNNING .mp3", "WOW I LOVE THE SHADE .mp3", "MY EYES LOOKS LOVELY NOW .mp3",
};
// Kept out of kComplimentLines so that the ordinary compliments and the completion are counted
// apart. "I LOOK SO DIFFERENT .mp3" is in that table, but it cannot match this line, because the
// helpers compare the file name up to its closing quote.
constexpr const char* kClosingLine = "I LOOK SO DIFFERENT AFTER THE MAKE UP .mp3";

const std::string& fileOf(const Sprite* s) { return s->getFileName(); }

// Counts by tag among the layer's direct children. The comparison adds 0 or 1 per child, so the
// result is the number of pictures still in the air, and 0 once they have landed and been removed.
size_t flightsIn(const Node* layer) {
    size_t n = 0;
    for (const Node* c : layer->getChildren()) n += c->getTag() == Ph2_MakeUpView::kFlightTag;
    return n;
}

}  // namespace

class MakeUpTest : public GameTest {
protected:
    // A visit: the scene on stage, its shelves slid in.
    Ph2_MakeUpView* visit() {
        start(Ph2_MakeUpView::scene());
        run(1.1);
        // Drops what the log holds so far, so that counts taken after visit() belong to this visit
        // alone. Tests that open a second visit and expect a count of 1 again rely on it.
        forget();
        return running<Ph2_MakeUpView>();
    }
    // One tap on an item, then past its touch lock (and its flights).
    void tapItem(Ph2_MakeUpView* m, int item) {
        tapNode(m->preview(item));
        // Long enough for the item's flights to land and for the next tap to be accepted. With a
        // shorter wait the next tap could fall into the touch lock and the colour cycle would be
        // one step behind.
        run(0.75);
    }
    // Adds up the plays of the whole table, because which line is said is left to chance. A test
    // can therefore ask whether something was said without knowing which line it was.
    size_t compliments() {
        size_t n = 0;
        for (const std::string& line : kComplimentLines)
            n += count({"\"sfx\"", "\"play\"", "\"file\":\"" + line + "\""});
        return n;
    }
    // The quotes around the name make this an exact match on the file, so a name that is the
    // beginning of another one is not counted for it.
    size_t plays(const std::string& file) { return count({"\"sfx\"", "\"play\"", "\"file\":\"" + file + "\""}); }
};

TEST_F(MakeUpTest, EyeShadowGoesThroughFiveColoursThenComesOffAtOnce) {
    Ph2_MakeUpView* m = visit();
    ASSERT_NE(m, nullptr);
    Sprite* shadow = m->mother().eyeShadow;
    EXPECT_FALSE(shadow->isVisible()) << "a first visit wears no eye shadow";
    for (int tap = 1; tap <= 7; ++tap) {
        SCOPED_TRACE(tap);
        // Taps 1 to 5 give colours 1 to 5. Tap 6 gives 6, which stands for no eye shadow, and tap
        // 7 gives 6 % 6 + 1 = 1, so the cycle starts over.
        const int colour = tap == 6 ? 6 : (tap - 1) % 6 + 1;
        tapNode(m->preview(2));
        EXPECT_EQ(var_eyeShadow, colour) << "the look changes at the tap";
        if (colour == 6) {
            EXPECT_FALSE(shadow->isVisible()) << "removed at once";
            EXPECT_EQ(flightsIn(m), 0u) << "nothing flies";
        } else {
            EXPECT_EQ(flightsIn(m), 1u);
        }
        run(0.75);
        EXPECT_EQ(flightsIn(m), 0u) << "landed flights leave the layer";
        EXPECT_EQ(shadow->isVisible(), colour != 6);
        // The picture is compared after the landing and just for a worn colour. At 6 the sprite is
        // hidden, so the picture it still holds does not matter.
        if (colour != 6) {
            EXPECT_EQ(fileOf(shadow), "ph2_use_item_2_" + std::to_string(colour) + ".png");
        }
    }
    // Six taps sparkled (colours 1 to 5, then 1 again); the removal did not.
    EXPECT_EQ(plays("sparkle.mp3"), 6u);
}

TEST_F(MakeUpTest, LipsStartAtFiveAndColourOneIsQuiet) {
    Ph2_MakeUpView* m = visit();
    // The cycle is 5, 2, 3, 4, 1 and has no removal step, unlike the eye shadow. Taps 6 and 7 are
    // there to show that it wraps round to 5 and 2.
    const int expected[] = {5, 2, 3, 4, 1, 5, 2};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k + 1);
        // Clearing inside the loop makes the counts below belong to a single tap. Without it the
        // sparkles of the earlier colours would hide whether colour 1 was quiet.
        forget();
        tapNode(m->preview(1));
        EXPECT_EQ(var_lips, expected[k]);
        EXPECT_EQ(flightsIn(m), 1u) << "every lips colour flies, the plain one too";
        // Past the compliment gap, so each tap may speak.
        run(1.6);
        EXPECT_EQ(fileOf(m->mother().lips), "ph2_use_item_1_" + std::to_string(expected[k]) + ".png");
        if (expected[k] == 1) {
            EXPECT_EQ(plays("sparkle.mp3"), 0u);
            EXPECT_EQ(compliments(), 0u);
        } else {
            EXPECT_EQ(plays("sparkle.mp3"), 1u);
        }
    }
}

TEST_F(MakeUpTest, ThePreviewShowsTheNextColourAndTheIconTheFirst) {
    Ph2_MakeUpView* m = visit();
    // Preview and icon take turns: one is at opacity 0 while the other is at 255. The preview
    // takes taps even at 0, since tapItem aims at it for the first tap too.
    EXPECT_EQ(m->preview(4)->getOpacity(), 0);
    EXPECT_EQ(m->icon(4)->getOpacity(), 255);
    EXPECT_EQ(fileOf(m->icon(4)), "ph2_panel_item_4_5.png");
    EXPECT_EQ(fileOf(m->icon(2)), "ph2_panel_item_2_1.png");
    tapItem(m, 4);
    // The counter holds the colour the next tap will apply, not the one being worn. The first tap
    // applied 5, so the counter moves on to 2 and the preview shows picture 2.
    EXPECT_EQ(m->counter(4), 2);
    EXPECT_EQ(fileOf(m->preview(4)), "ph2_panel_item_4_2.png");
    EXPECT_EQ(m->preview(4)->getOpacity(), 255);
    EXPECT_EQ(m->icon(4)->getOpacity(), 0);
    for (int k = 0; k < 4; ++k) tapItem(m, 4);  // 2, 3, 4, 1: back to 5
    EXPECT_EQ(m->counter(4), 5);
    EXPECT_EQ(m->preview(4)->getOpacity(), 0);
    EXPECT_EQ(m->icon(4)->getOpacity(), 255);
}

TEST_F(MakeUpTest, EyeColourFliesToAllFourEyes) {
    Ph2_MakeUpView* m = visit();
    tapNode(m->preview(7));
    // One tap starts a flight for each eye, two on the mother and two on the baby. The eye
    // pictures are compared after the landing, and the two faces use differently named files for
    // the same colour 5.
    EXPECT_EQ(flightsIn(m), 4u);
    run(0.75);
    EXPECT_EQ(flightsIn(m), 0u);
    for (const Sprite* eye : {m->mother().leftEye, m->mother().rightEye})
        EXPECT_EQ(fileOf(eye), "ph2_use_item_7_5.png");
    for (const Sprite* eye : {m->baby().leftEye, m->baby().rightEye})
        EXPECT_EQ(fileOf(eye), "ph2_use_item_babby_7_5.png");
    EXPECT_EQ(fileOf(m->baby().eyebrows), "ph2_use_item_babby_4_1.png") << "only the eyes change";
}

TEST_F(MakeUpTest, CompletionNeedsEverySevenItemsOncePerVisit) {
    Ph2_MakeUpView* m = visit();
    // Seven taps is also the number of items, so a completion that merely counted taps would fire
    // here. It has to go by which items were used.
    for (int k = 0; k < 7; ++k) tapItem(m, 1);
    run(1.0);
    EXPECT_FALSE(m->isCompleted()) << "seven taps on one item";
    // One tap on each of the others completes, whatever colour it applied.
    for (int i = 2; i <= 7; ++i) tapItem(m, i);
    run(1.0);
    EXPECT_TRUE(m->isCompleted());
    EXPECT_EQ(plays(kClosingLine), 1u);
    EXPECT_EQ(plays("particle 2.mp3"), 1u);
    EXPECT_GT(m->nextButton()->getNumberOfRunningActions(), 0u) << "the next button pulses";

    // Fourteen more taps on an already complete set. Each round covers the seven items again, so a
    // completion check without a once-a-visit flag would say the closing line again.
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i <= 7; ++i) tapItem(m, i);
    run(1.0);
    EXPECT_EQ(plays(kClosingLine), 1u) << "once per visit";

    Ph2_MakeUpView* again = visit();
    for (int i = 1; i <= 7; ++i) tapItem(again, i);
    run(1.0);
    EXPECT_TRUE(again->isCompleted()) << "a new visit completes again";
    EXPECT_EQ(plays(kClosingLine), 1u);
}

TEST_F(MakeUpTest, LeavingRightAfterTheLastItemCheersNothingInTheNextScene) {
    Ph2_MakeUpView* m = visit();
    for (int i = 1; i <= 6; ++i) tapItem(m, i);
    tapNode(m->preview(7));
    tapNode(m->nextButton());  // the button is not held by the items' touch rest
    // The completion test allows the last tap 0.75 + 1.0 = 1.75 s to be cheered. Waiting 2 s here
    // is longer, so a cheer left running by the old scene would show up in the counts below.
    run(2.0);
    EXPECT_EQ(runningName(), "ph3_dressup");
    EXPECT_EQ(plays(kClosingLine), 0u);
    EXPECT_EQ(plays("particle 2.mp3"), 0u);
    EXPECT_EQ(plays("sparkle.mp3"), 7u) << "six items (the brows on both faces), not the pending seventh";
}

TEST_F(MakeUpTest, TwoComplimentsAtOnceSayOneLine) {
    Ph2_MakeUpView* m = visit();
    m->AppritiationSound();
    // The second call comes in the same frame, while the gap opened by the first is still closed.
    // It must be dropped rather than queued, so the count stays at 1.
    m->AppritiationSound();
    EXPECT_EQ(compliments(), 1u);
    EXPECT_FALSE(m->isComplimentAllowed());
    run(1.6);
    EXPECT_TRUE(m->isComplimentAllowed());
}

TEST_F(MakeUpTest, AnItemLineIsSpokenAtMostOncePerVisit) {
    Ph2_MakeUpView* m = visit();
    // The eye shadow's taps pick its own line at even odds.
    for (int k = 0; k < 5; ++k) {
        tapItem(m, 2);
        // Together with the wait in tapItem this puts 1.75 s between taps, so no tap is silenced
        // by the compliment gap. Five taps stay within colours 1 to 5 and never reach the removal.
        run(1.0);
    }
    // Whatever the taps said, asking for the line again stays silent after once.
    for (int k = 0; k < 3; ++k) {
        // The call takes no item: it speaks for the one tapped last, here the eye shadow. If
        // chance kept the line back during the five taps, the first of these calls says it, so the
        // total is 1 either way.
        m->AppritiationSound_items();
        run(1.6);
    }
    EXPECT_EQ(plays("I LOVE THE EYE SHADOW .mp3"), 1u);
    EXPECT_TRUE(m->isComplimentAllowed()) << "a silent pick leaves the gap open";

    Ph2_MakeUpView* again = visit();
    tapItem(again, 2);
    run(1.6);
    // The tap may or may not have spoken the line already. If it did, this call is silent, and if
    // it did not, this call says it, so the count is 1 in both cases.
    again->AppritiationSound_items();
    EXPECT_EQ(plays("I LOVE THE EYE SHADOW .mp3"), 1u) << "a new visit says it again";
}

TEST_F(MakeUpTest, TheClosingLineClosesTheGapForItsFullLength) {
    Ph2_MakeUpView* m = visit();
    m->AppritiationSound();  // a line 1.2 s before the closing one
    run(1.2);
    // Timeline: the first line at 0 s, the closing line at 1.2 s, a refused request at 1.7 s and
    // an accepted one at 2.8 s. The first line's timer must not reopen the gap that the closing
    // line has closed again.
    m->End_Sound();
    run(0.5);  // the first line's gap has run out by now, the closing line's has not
    forget();
    m->AppritiationSound();
    EXPECT_EQ(compliments(), 0u);
    run(1.1);
    m->AppritiationSound();
    EXPECT_EQ(compliments(), 1u);
}

TEST_F(MakeUpTest, EveryVisitStartsTheShelfOverButKeepsTheLook) {
    Ph2_MakeUpView* m = visit();
    tapItem(m, 1);  // lips 5
    tapItem(m, 3);  // blush 1
    tapItem(m, 3);  // blush 2
    Ph2_MakeUpView* again = visit();
    // The colour each item's first tap applies: 5 for the lips, 1 for the eye shadow and the
    // blush, and 5 for items 4 to 7. The counters restart with the scene while the applied look is
    // carried over.
    const int first[] = {5, 1, 1, 5, 5, 5, 5};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(again->counter(i), first[i - 1]) << "item " << i;
        EXPECT_EQ(again->preview(i)->getOpacity(), 0) << "item " << i;
    }
    EXPECT_EQ(fileOf(again->mother().lips), "ph2_use_item_1_5.png");
    EXPECT_TRUE(again->mother().blush->isVisible());
    EXPECT_EQ(fileOf(again->mother().blush), "ph2_use_item_3_2.png");
    // The earlier visit had moved the lips counter on to 2. A 5 here shows that the new scene
    // began the cycle again instead of continuing it.
    tapItem(again, 1);
    EXPECT_EQ(var_lips, 5) << "the first lips tap applies 5 again";
}

TEST_F(MakeUpTest, TheDressUpLookShows) {
    struct Case {
        int motherHair, babyHair, neck;
        const char* motherBack;  // null: no back hair
        const char* babyBack;
    };
    // Between them the cases cover styles with and without a back picture for both characters.
    // Neck 6 means that nothing is worn, and the one neck value drives the mother's necklace as
    // well as the baby's face design.
    const Case cases[] = {
        {1, 1, 6, "ph2_mummy_hair1_2.png", "ph2_babby_hair1_2.png"},
        {2, 2, 1, nullptr, nullptr},
        {4, 3, 5, "ph2_mummy_hair4_2.png", "ph2_babby_hair3_2.png"},
        {3, 5, 3, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.neck);
        // The choices are handed over in globals and have to be set before visit(), because the
        // scene picks its hair and neck pictures while it is being built.
        ph3_mummy_hair = c.motherHair;
        ph3_baby_hair = c.babyHair;
        ph3_muumy_neckless = c.neck;
        Ph2_MakeUpView* m = visit();
        EXPECT_EQ(fileOf(m->mother().frontHair), "ph2_mummy_hair" + std::to_string(c.motherHair) + "_1.png");
        EXPECT_EQ(fileOf(m->baby().frontHair), "ph2_babby_hair" + std::to_string(c.babyHair) + "_1.png");
        if (c.motherBack) {
            ASSERT_NE(m->mother().backHair, nullptr);
            EXPECT_EQ(fileOf(m->mother().backHair), c.motherBack);
        } else {
            EXPECT_EQ(m->mother().backHair, nullptr);
        }
        if (c.babyBack) {
            ASSERT_NE(m->baby().backHair, nullptr);
            EXPECT_EQ(fileOf(m->baby().backHair), c.babyBack);
        } else {
            EXPECT_EQ(m->baby().backHair, nullptr);
        }
        if (c.neck == 6) {
            EXPECT_EQ(m->mother().necklace, nullptr);
            EXPECT_EQ(m->baby().faceDesign, nullptr);
        } else {
            ASSERT_NE(m->mother().necklace, nullptr);
            ASSERT_NE(m->baby().faceDesign, nullptr);
            EXPECT_EQ(fileOf(m->mother().necklace), "ph2_mummy_neck_" + std::to_string(c.neck) + ".png");
            EXPECT_EQ(fileOf(m->baby().faceDesign), "ph2_face_design_use_" + std::to_string(c.neck) + ".png");
        }
    }
}

TEST_F(MakeUpTest, EyesFollowTheFingerAndSnapBack) {
    Ph2_MakeUpView* m = visit();
    const std::vector<Sprite*> eyes = {m->mother().leftEye, m->mother().rightEye, m->baby().leftEye,
                                       m->baby().rightEye};
    std::vector<Vec2> rest;
    for (Sprite* e : eyes) rest.push_back(e->getPosition());
    down(512, 700);  // not on an item
    move(812, 134);
    frame();
    for (size_t k = 0; k < eyes.size(); ++k) {
        // The glance is measured from the point (512, 434), not from where the finger landed: 812
        // - 512 = 300 and 134 - 434 = -300. Times 0.0165 this moves each eye 4.95 points right and
        // 4.95 down.
        EXPECT_NEAR(eyes[k]->getPositionX() - rest[k].x, 300 * 0.0165f, 1e-3);
        EXPECT_NEAR(eyes[k]->getPositionY() - rest[k].y, -300 * 0.0165f, 1e-3);
    }
    up(812, 134);
    frame();
    // The comparison is exact on purpose. The eyes must return to their stored rest positions,
    // because undoing the offset by arithmetic could let them drift a little with each touch.
    for (size_t k = 0; k < eyes.size(); ++k) EXPECT_EQ(eyes[k]->getPosition(), rest[k]);
    EXPECT_EQ(count({"\"log\"", "ccp(POSX*812,POSY*134)"}), 1u);
    EXPECT_EQ(var_lips, 1) << "touching off the items changes nothing";
}

TEST_F(MakeUpTest, TheSharePictureLeavesOutTheControlsAndPutsThemBack) {
    Ph2_MakeUpView* m = visit();
    m->hint()->setVisible(false);  // already hidden: stays hidden afterwards
    // The hint is left out of this list because it was hidden beforehand. The capture has to
    // remember what was visible, since simply showing everything again afterwards would bring the
    // hint back.
    const std::vector<Node*> controls = {m->leftShelf(), m->rightShelf(), m->nextMenu(), m->previousMenu()};
    m->hideForCapture();
    for (Node* n : controls) EXPECT_FALSE(n->isVisible());
    EXPECT_TRUE(m->mother().face->isVisible()) << "the characters stay in the picture";
    m->restoreAfterCapture();
    for (Node* n : controls) EXPECT_TRUE(n->isVisible());
    EXPECT_FALSE(m->hint()->isVisible());
    EXPECT_EQ(m->previousButtonMenu(), m->previousMenu());
}

TEST_F(MakeUpTest, ThePanelMovesThePreviousButtonOutOfItsRowAndBack) {
    Ph2_MakeUpView* m = visit();
    SettingPanal* panel = m->settingPanel();
    ASSERT_NE(panel, nullptr);
    // The same call opens the panel and closes it again, so the two calls in this test must stay
    // paired. Each is followed by 1.1 s for the slide, as the positions are compared at rest.
    panel->Setting();
    run(1.1);
    EXPECT_EQ(m->previousMenu()->getPosition(), SettingPanal::kPreviousMenuOpen);
    EXPECT_TRUE(m->previousMenu()->isVisible());
    panel->Setting();
    run(1.1);
    EXPECT_EQ(m->previousMenu()->getPosition(), SettingPanal::kPreviousMenuClosed);
}

TEST_F(MakeUpTest, NextLeadsToTheDressUpAndPreviousToTheSpa) {
    for (const char* target : {"ph3_dressup", "ph1_SpaView"}) {
        Ph2_MakeUpView* m = visit();
        const bool next = std::string(target) == "ph3_dressup";
        // The cast gives both branches of the conditional the same pointer type. The previous
        // button has no accessor in this test, so it is reached as the first child of its menu.
        tapNode(next ? static_cast<Node*>(m->nextButton()) : m->previousMenu()->getChildren().front());
        run(0.1);
        EXPECT_EQ(count({"\"ev\":\"scene\"", target}), 1u);
        // The scene event is logged soon after the tap, but the running scene is asked for by name
        // after a further 2 s, when the change of scene is over.
        run(2.0);
        EXPECT_EQ(runningName(), target);
    }
}
