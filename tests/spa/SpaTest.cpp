// The spa's rules, played with touches on the engine's stepped clock: masks
// need both faces, the first move of a stroke only starts it, the brush
// really erases the snapshot, marker 40 belongs to the blue mask, the rinse
// needs both characters, the towel 40 drops, completions wait for the next
// move, picks are locked for 0.3 s, and the eye-mask show keeps touches off.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Globals.h"
#include "common/HintAnimation.h"
#include "common/ParticleSetup.h"
#include "common/SettingPanal.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "spa/SpaLayout.h"
#include "spa/ph1_SpaView.h"
#include "tests/game/GameTestUtil.h"

using namespace spa;

// The scene's inside, for these tests only.
class SpaTestAccess {
public:
    static int hiddenMarkers(ph1_SpaView* s) { return s->hiddenMarkers_; }
    static int wipedDrops(ph1_SpaView* s) { return s->wipedDrops_; }
    static int rinseCount(ph1_SpaView* s) { return s->rinseCount_; }
    static void setRinseCount(ph1_SpaView* s, int n) { s->rinseCount_ = n; }
    // The treatment as the step table lays it out: the items in the order
    // their offers follow one another, each shower counted as a rinse.
    static std::vector<int> treatmentOrder() {
        std::vector<int> items;
        int step = ph1_SpaView::steps().front().offer, rinses = 0;
        while (step != ph1_SpaView::kLastStep && items.size() < 40) {
            const ph1_SpaView::Step* row = nullptr;
            for (const ph1_SpaView::Step& s : ph1_SpaView::steps())
                if (s.offer == step) row = &s;
            if (!row) return {};  // a successor that offers nothing
            items.push_back(row->item);
            if (row->item == kShowerItem) ++rinses;
            const int visit = rinses < 1 ? 0 : rinses > 3 ? 2 : rinses - 1;
            step = row->next[static_cast<size_t>(visit)];
        }
        return items;
    }
    static bool motherRinsed(ph1_SpaView* s) { return s->motherRinsed_; }
    static bool babyRinsed(ph1_SpaView* s) { return s->babyRinsed_; }
    static eng::Sprite* marker(ph1_SpaView* s, int i) { return s->markers_[static_cast<size_t>(i)]; }
    static eng::Sprite* drop(ph1_SpaView* s, int i) { return s->drops_[static_cast<size_t>(i)]; }
    static eng::Sprite* pimple(ph1_SpaView* s, int i) { return s->pimples_[static_cast<size_t>(i)]; }
    static eng::Sprite* item(ph1_SpaView* s, int n) { return s->item(n); }
    static eng::Node* prevMenu(ph1_SpaView* s) { return s->prevMenu_; }
    static std::vector<eng::Node*> celebrations(ph1_SpaView* s) {
        return {s->babyParticles_, s->motherParticles_, s->phaseParticles_};
    }
    static eng::Node* nextMenu(ph1_SpaView* s) { return s->nextMenu_; }
    static std::vector<eng::Node*> captureControls(ph1_SpaView* s) {
        return {s->leftShelf_, s->rightShelf_, s->nextMenu_, s->prevMenu_, s->hint_};
    }
    static eng::Node* arrow(ph1_SpaView* s, bool next) {
        return next ? static_cast<eng::Node*>(s->nextItem_) : s->prevItem_;
    }
    static bool arrowsShown(ph1_SpaView* s) { return s->nextMenu_->isVisible() && s->prevMenu_->isVisible(); }
    static eng::RenderTexture* snapshot(ph1_SpaView* s) { return s->snapshot_; }
    static eng::Vec2 previousPaintPoint(ph1_SpaView* s) { return s->previousPaintPoint_; }
    static const std::vector<eng::Sprite*>& pieces(ph1_SpaView* s, int mask, int who) {
        return s->maskPieces_[static_cast<size_t>(mask)][static_cast<size_t>(who)];
    }
    // Jumps to an offer step as the treatment would reach it.
    static void offer(ph1_SpaView* s, int step, int item, int maskNumber = 0, int rinseCount = 0) {
        s->step_ = step;
        if (maskNumber) s->maskNumber_ = maskNumber;
        s->rinseCount_ = rinseCount;
        s->offerItem(item);
    }
};

namespace {

using A = SpaTestAccess;

class SpaTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        restart();
    }
    // A new spa on an empty stage, its shelves slid in.
    void restart() {
        eng::Director::instance().reset();
        start(ph1_SpaView::scene());
        spa_ = running<ph1_SpaView>();
        ASSERT_NE(spa_, nullptr);
        run(1.2);
    }
    eng::Vec2 itemAt(int n) { return kShelfItems[static_cast<size_t>(n - 1)].position; }
    void pick(int n) {
        const eng::Vec2 p = itemAt(n);
        down(p.x, p.y);
        frame();
    }
    // A brush touch that hides marker i (its hit square is 80 points above the finger).
    void brushOver(int i) {
        const eng::Vec2 m = kMarkerHomes[static_cast<size_t>(i)];
        move(m.x - 10, m.y - 90);
        frame();
    }
    void brushMarkers(int from, int to) {
        for (int i = from; i <= to; ++i) brushOver(i);
    }
    void lift() {
        up(500, 100);
        frame();
    }
    // The purple mask, completed on both faces.
    void finishPurpleMask() {
        pick(kPurpleItem);
        brushMarkers(0, 39);
        lift();
        run(1.1);
    }
    ph1_SpaView* spa_ = nullptr;
};

// Alpha of the snapshot at a design point.
int snapshotAlpha(eng::RenderTexture* rt, int x, int y) {
    const std::vector<uint8_t> px = rt->readPixels();
    if (px.empty()) return -1;
    const size_t row = static_cast<size_t>(rt->pixelsHigh() - 1 - y);
    return px[(row * static_cast<size_t>(rt->pixelsWide()) + static_cast<size_t>(x)) * 4 + 3];
}

TEST(SpaSteps, TheTableLeadsThroughTheWholeTreatmentToTheEnd) {
    // Every successor is an offer of the table or the end, and following
    // them gives the treatment: masks, each rinsed and dried, the close-up
    // between the second towel and the blue mask, the eye masks before the
    // last shower.
    const std::vector<int> expected = {kPurpleItem, kShowerItem,  kTowelItem,   kPinkItem,   kShowerItem,  kTowelItem,
                                       kCleanerItem, kTweezerItem, kBlueItem,  kEyeMaskItem, kShowerItem, kTowelItem};
    EXPECT_EQ(A::treatmentOrder(), expected);
}

TEST_F(SpaTest, NeitherFaceAloneCompletesAMask) {
    pick(kPurpleItem);
    ASSERT_EQ(spa_->step(), 2);
    brushMarkers(0, 22);  // every marker of the mother's face
    EXPECT_EQ(A::hiddenMarkers(spa_), 23);
    EXPECT_EQ(spa_->step(), 2);
    brushMarkers(23, 31);
    EXPECT_EQ(spa_->step(), 3) << "32 markers over both faces complete the mask";
    EXPECT_EQ(A::hiddenMarkers(spa_), 0);
    EXPECT_TRUE(isParked(A::snapshot(spa_)->getPosition()));
    EXPECT_EQ(count({"faceMaskHiddenCNT : 32"}), 1u);
    EXPECT_EQ(count({"faceMaskHiddenCNT : 33"}), 0u);
    // Every marker is home again for the rinse; the shower is offered.
    EXPECT_EQ(A::marker(spa_, 0)->getPosition(), kMarkerHomes[0]);
    EXPECT_EQ(A::item(spa_, kShowerItem)->getOpacity(), 255);
    EXPECT_EQ(A::item(spa_, kPurpleItem)->getOpacity(), 150);
    // Touches are off for a second, so the same drag cannot go on rubbing.
    EXPECT_FALSE(spa_->isTouchEnabled());
    run(1.05);
    EXPECT_TRUE(spa_->isTouchEnabled());
}

// The same, drawing for real into an offscreen GL context, so the snapshot's
// pixels can be read back.
class SpaDrawTest : public SpaTest {
protected:
    void SetUp() override {
        gametest::GameTest::SetUp();
        static std::unique_ptr<eng::GLContext> context = [] {
            eng::GLContext::Options o;
            o.width = 256;
            o.height = 192;
            o.headless = true;
            return eng::GLContext::create(o);
        }();
        if (!context) GTEST_SKIP() << "no offscreen GL ES context";
        context->makeCurrent();
        eng::Director::instance().setFramePixels(256, 192);
        ASSERT_TRUE(renderer_.init());
        eng::Director::instance().setRenderer(&renderer_);
        restart();
    }
    void TearDown() override {
        gametest::GameTest::TearDown();
        eng::Director::instance().setRenderer(nullptr);
        eng::TextureCache::instance().removeAllTextures();
    }
    eng::Renderer renderer_;
};

TEST_F(SpaDrawTest, TheFirstMoveStartsTheStrokeAndTheNextErasesTheSnapshotAlongIt) {
    eng::RenderTexture* rt = A::snapshot(spa_);
    // The stamps land 80 points left of and 95 above the finger: on the mother's cheeks here.
    const int onPath = snapshotAlpha(rt, 600, 495), offPath = snapshotAlpha(rt, 600, 440);
    if (onPath < 0) GTEST_SKIP() << "no GL context to read the snapshot back";
    ASSERT_EQ(onPath, 255);
    ASSERT_EQ(offPath, 255);
    pick(kPurpleItem);
    move(640, 400);
    frame();
    EXPECT_EQ(A::previousPaintPoint(spa_), eng::Vec2(540, 565));
    EXPECT_EQ(snapshotAlpha(rt, 600, 495), 255) << "the first move draws nothing";
    move(700, 400);
    frame();
    EXPECT_EQ(A::previousPaintPoint(spa_), eng::Vec2(600, 565));
    EXPECT_EQ(snapshotAlpha(rt, 560, 495), 0);
    EXPECT_EQ(snapshotAlpha(rt, 600, 495), 0) << "one stamp per point: no gaps";
    EXPECT_EQ(snapshotAlpha(rt, 600, 440), 255);
    // A move of less than a point adds up instead of drawing.
    move(700.5f, 400);
    frame();
    EXPECT_EQ(A::previousPaintPoint(spa_), eng::Vec2(600, 565));
    // A new stroke starts fresh.
    lift();
    EXPECT_TRUE(isParked(A::previousPaintPoint(spa_)));
}

TEST_F(SpaTest, MarkerFortyBelongsToTheBlueMaskOnly) {
    struct Case {
        int step, item, maskNumber, hidden;
    } cases[] = {{1, kPurpleItem, 0, 0}, {7, kPinkItem, 1, 0}, {13, kBlueItem, 2, 1}};
    for (const Case& c : cases) {
        restart();
        A::offer(spa_, c.step, c.item, c.maskNumber);
        pick(c.item);
        ASSERT_EQ(spa_->step(), c.step + 1);
        // Only marker 40's box meets the hit square here (marker 23 stays just below it).
        move(430, 410);
        frame();
        EXPECT_EQ(A::hiddenMarkers(spa_), c.hidden) << "mask offered at step " << c.step;
        EXPECT_EQ(isParked(A::marker(spa_, 40)->getPosition()), c.hidden == 1);
        lift();
    }
}

TEST_F(SpaTest, TheRinseStartsAfterASecondAndEndsOnlyWhenBothFacesLostAPiece) {
    finishPurpleMask();
    ASSERT_EQ(spa_->step(), 3);
    pick(kShowerItem);
    ASSERT_EQ(spa_->step(), 4);
    // Here the stream reaches the mother's markers only.
    move(900, 620);
    frame();
    const std::vector<eng::Sprite*>& mother = A::pieces(spa_, 0, 0);
    const std::vector<eng::Sprite*>& baby = A::pieces(spa_, 0, 1);
    run(0.9);
    EXPECT_EQ(mother[1]->getOpacity(), 255) << "nothing rinses in the first second";
    run(0.35);
    EXPECT_LT(mother[1]->getOpacity(), 255) << "then every 0.2 s with the finger still";
    run(8);
    EXPECT_TRUE(A::motherRinsed(spa_));
    EXPECT_FALSE(A::babyRinsed(spa_));
    EXPECT_TRUE(isParked(mother[0]->getPosition())) << "the first piece to fade out goes";
    EXPECT_EQ(mother[1]->getOpacity(), 5) << "the others stop fading";
    EXPECT_EQ(baby[0]->getOpacity(), 255);
    EXPECT_EQ(spa_->step(), 4);
    EXPECT_EQ(A::rinseCount(spa_), 0);
    // Over both faces the baby rinses too, and the towel is offered.
    move(700, 560);
    frame();
    run(6);
    EXPECT_EQ(spa_->step(), 5);
    EXPECT_EQ(A::rinseCount(spa_), 1);
    EXPECT_TRUE(isParked(baby[0]->getPosition()));
    for (int i = 0; i < kMarkerCount; ++i) EXPECT_TRUE(A::drop(spa_, i)->isVisible()) << i;
    lift();
}

TEST_F(SpaTest, TheTowelNeedsFortyDropsAndCompletesWithTheNextMove) {
    A::offer(spa_, 5, kTowelItem, 1, 1);
    // Drops spread out so that each towel move wipes exactly one.
    auto spot = [](int i) { return eng::Vec2(200 + 60.0f * (i % 11), 150 + 60.0f * (i / 11)); };
    for (int i = 0; i < kMarkerCount; ++i) {
        eng::Sprite* d = A::drop(spa_, i);
        d->stopAllActions();
        d->setPosition(spot(i));
        d->setVisible(true);
    }
    pick(kTowelItem);
    ASSERT_EQ(spa_->step(), 6);
    auto wipe = [&](int i) {
        const eng::Vec2 p = spot(i);
        move(p.x, p.y - 80);
        frame();
    };
    for (int i = 0; i < 39; ++i) wipe(i);
    EXPECT_EQ(A::wipedDrops(spa_), 39);
    move(900, 700);
    frame();
    EXPECT_EQ(spa_->step(), 6) << "39 drops are not enough";
    wipe(39);
    EXPECT_EQ(A::wipedDrops(spa_), 40);
    EXPECT_EQ(spa_->step(), 6) << "the completion waits for the next move";
    EXPECT_TRUE(A::drop(spa_, 40)->isVisible());
    move(900, 700);
    frame();
    EXPECT_EQ(spa_->step(), 7) << "after the first towel the pink mask is offered";
    EXPECT_FALSE(A::drop(spa_, 40)->isVisible()) << "the 41st drop goes with the completion";
    EXPECT_EQ(A::wipedDrops(spa_), 0);
    EXPECT_TRUE(A::pieces(spa_, 1, 0)[0]->isVisible());
    // The towel sound restarts at most every 0.8 s.
    EXPECT_EQ(count({"\"sfx\"", "\"play\"", "towel.mp3"}), 1u);
}

TEST_F(SpaTest, PimplesAndHairsCompleteAtTheNextMove) {
    A::setRinseCount(spa_, 2);  // the zoom in follows the second towel
    spa_->ZoomIn_Char_Meth();
    EXPECT_EQ(spa_->step(), 9);
    run(1.1);
    pick(kCleanerItem);
    ASSERT_EQ(spa_->step(), 10);
    for (const Pimple& p : kPimples) {
        move(p.target.x - 120, p.target.y - 120);
        frame();
    }
    for (int i = 0; i < kPimpleCount; ++i) EXPECT_TRUE(isParked(A::pimple(spa_, i)->getPosition())) << i;
    EXPECT_EQ(spa_->step(), 10);
    EXPECT_EQ(count({"\"sfx\"", "\"play\"", "pimple remove.mp3"}), 6u);
    EXPECT_LE(count({"\"sfx\"", "\"play\"", "AW IT HURTS .mp3"}), 1u);
    move(300, 300);
    frame();
    EXPECT_EQ(spa_->step(), 11);
    EXPECT_EQ(count({"\"sfx\"", "\"play\"", "NO MORE PIMPLES .mp3"}), 1u);

    run(1.1);
    pick(kTweezerItem);
    ASSERT_EQ(spa_->step(), 12);
    for (const Hair& h : kHairs) {
        move(h.target.x + 92, h.target.y - 97);
        frame();
    }
    EXPECT_EQ(count({"\"sfx\"", "\"play\"", "eyebrow hair pick.mp3"}), 12u);
    EXPECT_EQ(spa_->step(), 12);
    move(300, 300);
    frame();
    EXPECT_FALSE(spa_->isTouchEnabled());
    run(0.55);
    EXPECT_EQ(spa_->step(), 13) << "zoomed out, the blue mask is offered";
    run(1.3);
    EXPECT_TRUE(spa_->isTouchEnabled());
    EXPECT_TRUE(A::pieces(spa_, 2, 1)[0]->isVisible());
}

TEST_F(SpaTest, OnlyTheOfferedItemPicksAndPicksAreLockedForAFifthOfASecond) {
    pick(kShowerItem);  // a later tool
    EXPECT_EQ(spa_->step(), 1);
    up(0, 0);
    frame();
    pick(kPurpleItem);
    EXPECT_EQ(spa_->step(), 2);
    move(300, 300);
    frame();
    EXPECT_FALSE(A::arrowsShown(spa_)) << "the arrows hide while a tool is dragged";
    lift();  // back on the shelf at once
    EXPECT_EQ(spa_->step(), 1);
    EXPECT_TRUE(A::arrowsShown(spa_));
    pick(kPurpleItem);  // 2 frames after the last pick
    EXPECT_EQ(spa_->step(), 1) << "refused within 0.3 s of the last pick";
    lift();
    run(0.3);
    pick(kPurpleItem);
    EXPECT_EQ(spa_->step(), 2);
    lift();
}

TEST_F(SpaTest, TheEyeMaskShowKeepsTouchesOffUntilTheMasksAreGone) {
    A::offer(spa_, 15, kEyeMaskItem, 3, 2);
    const eng::Vec2 p = itemAt(kEyeMaskItem);
    tap(p.x, p.y);
    EXPECT_EQ(spa_->step(), 16);
    EXPECT_FALSE(spa_->isTouchEnabled());
    run(4.1);
    EXPECT_EQ(spa_->step(), 3) << "the shower is offered 4.1 s after the tap";
    EXPECT_EQ(count({"\"sfx\"", "\"play\"", "CLEAN THE MASK .mp3"}), 1u);
    pick(kShowerItem);
    EXPECT_EQ(spa_->step(), 3) << "touches are still off";
    up(0, 0);
    run(1.5);
    EXPECT_TRUE(spa_->isTouchEnabled());
    pick(kShowerItem);
    EXPECT_EQ(spa_->step(), 4);
    lift();
}

TEST_F(SpaTest, TheSharePictureLeavesOutTheShelvesArrowsAndHintAndPutsBackOnlyThose) {
    EXPECT_EQ(spa_->previousButtonMenu(), A::prevMenu(spa_));
    std::vector<eng::Node*> controls = A::captureControls(spa_);
    A::nextMenu(spa_)->setVisible(false);  // as while a tool is dragged
    spa_->hideForCapture();
    for (eng::Node* n : controls) EXPECT_FALSE(n->isVisible());
    spa_->restoreAfterCapture();
    for (eng::Node* n : controls) EXPECT_EQ(n->isVisible(), n != A::nextMenu(spa_));
}

TEST_F(SpaDrawTest, ThePanelsShareButtonSavesThePictureAndTheSpaLooksAsBefore) {
    std::vector<eng::Node*> controls = A::captureControls(spa_);
    ASSERT_NE(spa_->settingPanel(), nullptr);
    spa_->settingPanel()->Share();
    EXPECT_EQ(count({"Image Captured Successfully"}), 1u);
    EXPECT_TRUE(std::filesystem::exists(data_.file("Image_Save.png")));
    for (eng::Node* n : controls) EXPECT_TRUE(n->isVisible());
}

TEST_F(SpaTest, TheArrowsLeaveInTheMiddleOfATreatment) {
    struct Case {
        bool next;
        const char* scene;
    } cases[] = {{true, "Ph2_MakeUpView"}, {false, "charcater_selection"}};
    for (const Case& c : cases) {
        restart();
        pick(kPurpleItem);
        brushMarkers(0, 10);
        lift();
        forget();
        tapNode(A::arrow(spa_, c.next));
        EXPECT_EQ(count({"\"sfx\"", "Other button.mp3"}), 1u);
        run(1.6);
        EXPECT_EQ(runningName(), c.scene);
    }
}

TEST_F(SpaTest, TheSettingsPanelDrawsOverTheCelebrations) {
    SettingPanal* panel = spa_->settingPanel();
    ASSERT_NE(panel, nullptr);
    spa_->sortAllChildren();
    const std::vector<eng::Node*>& drawn = spa_->getChildren();
    auto place = [&](eng::Node* n) { return std::find(drawn.begin(), drawn.end(), n) - drawn.begin(); };
    const std::vector<eng::Node*> bursts = A::celebrations(spa_);
    ASSERT_EQ(bursts.size(), 3u);
    for (eng::Node* burst : bursts) {
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getLocalZOrder(), panel->getLocalZOrder());
        EXPECT_LT(place(burst), place(panel));
    }
}

}  // namespace
