// The dress-up scene, stepped frame by frame: the characters drawn from the
// look variables, the item cycles and their flights, the done show, the eyes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game/GameTestUtil.h"
#include "app/Globals.h"
#include "common/HintAnimation.h"
#include "common/ParticleSetup.h"
#include "common/SettingPanal.h"
#include "dressup/ph3_dressup.h"
#include "engine/core/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "makeup/Ph2_MakeUpView.h"
#include "menus/MainScreen.h"

using gametest::GameTest;
using Mummy = ph3_dressup::Mummy;
using Baby = ph3_dressup::Baby;

namespace {

// Puts one number into a file name pattern: pic("ph3_necklace_use_%d.png", 3) gives
// "ph3_necklace_use_3.png". The pattern must hold exactly one %d, and a result longer than 95
// characters would be cut off.
std::string pic(const char* pattern, int n) {
    char b[96];
    std::snprintf(b, sizeof b, pattern, n);
    return b;
}

// Counts the pieces still in the air by their tag. Only direct children are looked at, so a piece
// hung deeper in the tree would not be counted.
int flightsIn(eng::Node* layer) {
    int n = 0;
    for (eng::Node* c : layer->getChildren())
        if (c->getTag() == ph3_dressup::kFlightTag) ++n;
    return n;
}

}  // namespace

// Fixture for the dress-up tests. The look variables are globals that outlive a scene, so a test
// can set them before open() and read them again after a tap. The timings in the helpers are
// simulated seconds, which the tests rely on to see a flight landed or a lock open.
class DressUpTest : public GameTest {
protected:
    // Opens the dress-up and waits for the wardrobes to arrive.
    ph3_dressup* open() {
        // The returned pointer belongs to the running scene, so it must be fetched again after
        // another start(). A null is reported by EXPECT rather than ASSERT, because gtest's ASSERT
        // macros need a function that returns void.
        start(ph3_dressup::scene());
        run(1.1);
        ph3_dressup* d = running<ph3_dressup>();
        EXPECT_NE(d, nullptr);
        return d;
    }
    // One tap on an item, then long enough for the flight to land, the
    // finishing step to run and the touch lock to open again.
    void tapItem(ph3_dressup* d, int item) {
        // The tap itself changes the look variable. The picture on the character follows when the
        // piece lands, so tests that check the moment in between call tapNode() and run()
        // themselves.
        tapNode(d->shelfPreview(item));
        run(0.8);
    }
    // Compliment lines started since the last forget().
    size_t voicesSaid() {
        // The names are matched with a quote on both sides, so the whole file name must agree,
        // including the space before ".mp3". A line added to the scene but not to this list would
        // go uncounted.
        static const char* const kLines[] = {
            "WONDERFUL .mp3", "FANTASTIC .mp3", "TOO GOOD .mp3", "CUTE .mp3", "ADORABLE .mp3", "GORGEOUS .mp3",
            "SO STYLISH .mp3", "BEAUTIFUL .mp3", "PERECT .mp3", "LOVELY .mp3", "SPARKLING .mp3",
            "VERY STYLISH .mp3", "GREAT .mp3", "SMART .mp3", "SUPERB .mp3", "GREAT CHOICE .mp3", "PERFECT .mp3",
            "THIS HAIR STYLE SUITS YOU .mp3", "THE DRESS LOOKS LOVELY ON YOU .mp3"};
        size_t n = 0;
        for (const std::string& l : collect())
            for (const char* line : kLines)
                if (gametest::contains(l, "\"op\":\"play\"") && gametest::contains(l, std::string("\"") + line + "\""))
                    ++n;
        return n;
    }
};

TEST_F(DressUpTest, AFirstVisitAfterTheMainScreenShowsTheDefaultLook) {
    // Choices of an earlier round, put back by the main screen.
    ph3_mummy_hair = 3, ph3_muumy_neckless = 2, ph3_mummy_cloth_up = 4, var_lips = 4;
    // The main screen has to run before the dress-up opens. Without it the scene would draw hair
    // 3, necklace 2 and lips 4 from the variables set above.
    start(MainScreen::scene());
    ph3_dressup* d = open();
    EXPECT_EQ(d->mummy(Mummy::FrontHair)->getFileName(), "ph3_hair_mummy_use_1.png");
    EXPECT_TRUE(d->mummy(Mummy::BackHair)->isVisible());
    EXPECT_EQ(d->mummy(Mummy::Dress)->getFileName(), "ph3_dress_ues_mummy_1.png");
    EXPECT_EQ(d->baby(Baby::FrontHair)->getFileName(), "ph3_hair_use_1.png");
    EXPECT_EQ(d->baby(Baby::Dress)->getFileName(), "ph3_dress_ues_1.png");
    EXPECT_EQ(d->mummy(Mummy::Lips)->getFileName(), "ph3_lips_mummy_1.png");
    EXPECT_FALSE(d->mummy(Mummy::Dress2Arm)->isVisible());
    EXPECT_FALSE(d->mummy(Mummy::Dress5Arm)->isVisible());
    // These five parts can be absent altogether, unlike hair, dress or lips, so the default look
    // hides them instead of showing a first style.
    for (Mummy hidden : {Mummy::Necklace, Mummy::ClothUp, Mummy::ClothBack, Mummy::Blush, Mummy::EyeShadow}) {
        EXPECT_FALSE(d->mummy(hidden)->isVisible()) << static_cast<int>(hidden);
        // A piece not worn keeps picture 1, ready to be put on.
        EXPECT_NE(d->mummy(hidden)->getFileName().find("1.png"), std::string::npos)
            << d->mummy(hidden)->getFileName();
    }
    EXPECT_FALSE(d->baby(Baby::FaceDesign)->isVisible());
    EXPECT_EQ(which_level, 4);
    EXPECT_EQ(count({"\"http\"", "cd=DZDU_dressUpView"}), 1u);
}

TEST_F(DressUpTest, DrawsTheMakeUpAndTheOutfitChosenBefore) {
    // Set before open() and with no main screen in between, since that would put the choices back.
    // Several variables feed both characters: var_eyeBall 3 gives ph3_mummy_eyecolor_3.png and
    // ph3_eyeclor_baby_3.png, and var_eyeBraow 5 does the same for the brows.
    var_eyeBall = 3, var_eyeLiner = 2, var_eyeLance = 4, var_eyeBraow = 5, var_lips = 2, var_faceBlush = 3,
    var_eyeShadow = 5;
    ph3_mummy_hair = 2, ph3_baby_hair = 5, ph3_mummy_dress = 5, ph3_baby_dress = 4, ph3_muumy_neckless = 3,
    ph3_mummy_cloth_up = 2;
    ph3_dressup* d = open();
    const std::pair<Mummy, std::string> mummyParts[] = {
        {Mummy::LeftEye, "ph3_mummy_eyecolor_3.png"},   {Mummy::RightEye, "ph3_mummy_eyecolor_3.png"},
        {Mummy::Liner, "ph3_mummy_eyelinear_2.png"},    {Mummy::Lashes, "ph3_mummy_eyelansh_4.png"},
        {Mummy::Eyebrows, "ph3_eyebrow_mummy_5.png"},   {Mummy::Lips, "ph3_lips_mummy_2.png"},
        {Mummy::Blush, "ph3_mummy_blush_3.png"},        {Mummy::EyeShadow, "ph3_mummy_eyeshadoo_5.png"},
        {Mummy::FrontHair, "ph3_hair_mummy_use_2.png"}, {Mummy::Dress, "ph3_dress_ues_mummy_5.png"},
        {Mummy::Necklace, "ph3_necklace_use_3.png"},    {Mummy::ClothUp, "ph3_cloth_up_use_2.png"},
        {Mummy::ClothBack, "ph3_cloth_back_use_2.png"}, {Mummy::Dress5Arm, "dress05_handup_part5.png"},
    };
    for (const auto& [part, file] : mummyParts) {
        EXPECT_EQ(d->mummy(part)->getFileName(), file);
        EXPECT_TRUE(d->mummy(part)->isVisible()) << file;
    }
    // Hair 2 has no back; only dress 5's arm shows.
    EXPECT_FALSE(d->mummy(Mummy::BackHair)->isVisible());
    EXPECT_FALSE(d->mummy(Mummy::Dress2Arm)->isVisible());
    EXPECT_EQ(d->baby(Baby::LeftEye)->getFileName(), "ph3_eyeclor_baby_3.png");
    EXPECT_EQ(d->baby(Baby::Eyebrows)->getFileName(), "ph3_eyebrow_baby_5.png");
    EXPECT_EQ(d->baby(Baby::FrontHair)->getFileName(), "ph3_hair_use_5.png");
    EXPECT_FALSE(d->baby(Baby::BackHair)->isVisible());
    EXPECT_EQ(d->baby(Baby::Dress)->getFileName(), "ph3_dress_ues_4.png");
    // The baby's face design has no variable of its own. It follows ph3_muumy_neckless, so
    // necklace 3 brings face design 3.
    EXPECT_EQ(d->baby(Baby::FaceDesign)->getFileName(), "ph3_face_design_use_3.png");
    EXPECT_TRUE(d->baby(Baby::FaceDesign)->isVisible());
    // The shelf starts over whatever was chosen before.
    const char* const first[] = {"ph3_hair_mummy_2.png", "ph3_hair_2.png",      "ph3_dress_mummy_2.png",
                                 "ph3_dress_2.png",      "ph3_nakelace_1.png", "ph3_cloth_1.png"};
    // Items count from 1 and the array from 0. Hair and dresses start on picture 2, because look 1
    // is the default already worn, while the necklace and the over-garment start on picture 1,
    // because nothing is worn at first.
    for (int item = 1; item <= ph3_dressup::kItems; ++item)
        EXPECT_EQ(d->shelfPreview(item)->getFileName(), first[item - 1]);
}

TEST_F(DressUpTest, NecklaceCyclesWithTheFaceDesignAndTheSixthTapTakesBothOff) {
    ph3_dressup* d = open();
    // Applied look, shelf picture after the tap.
    const int looks[] = {1, 2, 3, 4, 5, 6, 1, 2};
    // The shelf runs one step ahead of the look and wraps after 6: look 5 leaves picture 6 on the
    // shelf, and look 6, which means nothing worn, leaves picture 1.
    const int shelf[] = {2, 3, 4, 5, 6, 1, 2, 3};
    for (int tapNo = 0; tapNo < 8; ++tapNo) {
        SCOPED_TRACE("tap " + std::to_string(tapNo + 1));
        // tapNode() instead of tapItem(), because the checks up to the run() below look at the
        // moment before anything has landed.
        tapNode(d->shelfPreview(ph3_dressup::Necklace));
        const bool removes = looks[tapNo] == ph3_dressup::kNothingWorn;
        EXPECT_EQ(ph3_muumy_neckless, looks[tapNo]);
        // A normal tap sends two pieces, one for the mother's necklace and one for the baby's face
        // design. A removal has nothing to send.
        EXPECT_EQ(flightsIn(d), removes ? 0 : 2);
        if (removes) {
            // At once, without waiting for anything to land.
            EXPECT_FALSE(d->mummy(Mummy::Necklace)->isVisible());
            EXPECT_FALSE(d->baby(Baby::FaceDesign)->isVisible());
        }
        run(0.8);
        EXPECT_EQ(flightsIn(d), 0);
        EXPECT_EQ(d->shelfPreview(ph3_dressup::Necklace)->getFileName(), pic("ph3_nakelace_%d.png", shelf[tapNo]));
        EXPECT_EQ(d->mummy(Mummy::Necklace)->isVisible(), !removes);
        EXPECT_EQ(d->baby(Baby::FaceDesign)->isVisible(), !removes);
        if (!removes) {
            EXPECT_EQ(d->mummy(Mummy::Necklace)->getFileName(), pic("ph3_necklace_use_%d.png", looks[tapNo]));
            EXPECT_EQ(d->baby(Baby::FaceDesign)->getFileName(), pic("ph3_face_design_use_%d.png", looks[tapNo]));
        }
    }
}

TEST_F(DressUpTest, OverGarmentCyclesLikeTheNecklace) {
    ph3_dressup* d = open();
    // Look 6 is the bare one. The seventh tap shows that the cycle goes on to 1 and that the
    // garment becomes visible again after it was taken off.
    const int looks[] = {1, 2, 3, 4, 5, 6, 1};
    for (int look : looks) {
        tapItem(d, ph3_dressup::OverGarment);
        EXPECT_EQ(ph3_mummy_cloth_up, look);
        // The garment is drawn as two sprites, front and back, and both must appear and vanish
        // together, or half of it would stay on the mother.
        EXPECT_EQ(d->mummy(Mummy::ClothUp)->isVisible(), look != 6);
        EXPECT_EQ(d->mummy(Mummy::ClothBack)->isVisible(), look != 6);
        if (look != 6) {
            EXPECT_EQ(d->mummy(Mummy::ClothBack)->getFileName(), pic("ph3_cloth_back_use_%d.png", look));
        }
    }
    // Every flight went once it landed.
    EXPECT_EQ(flightsIn(d), 0);
}

TEST_F(DressUpTest, HairAndDressesCycleFromTheNextLookAndTheShelfShowsTheOneAfter) {
    ph3_dressup* d = open();
    struct Case {
        int item;
        // A pointer to the global, so that each tap is checked against its current value and not a
        // copy taken when the table was built.
        int* look;
        const char* shelf;
        const char* worn;
        Mummy mummyPart;
        Baby babyPart;
        // Chooses which of the two part fields is used. The other holds kCount as a filler and
        // must not be passed to mummy() or baby().
        bool onMummy;
    };
    const Case cases[] = {
        {ph3_dressup::MummyHair, &ph3_mummy_hair, "ph3_hair_mummy_%d.png", "ph3_hair_mummy_use_%d.png",
         Mummy::FrontHair, Baby::kCount, true},
        {ph3_dressup::BabyHair, &ph3_baby_hair, "ph3_hair_%d.png", "ph3_hair_use_%d.png", Mummy::kCount,
         Baby::FrontHair, false},
        {ph3_dressup::MummyDress, &ph3_mummy_dress, "ph3_dress_mummy_%d.png", "ph3_dress_ues_mummy_%d.png",
         Mummy::Dress, Baby::kCount, true},
        {ph3_dressup::BabyDress, &ph3_baby_dress, "ph3_dress_%d.png", "ph3_dress_ues_%d.png", Mummy::kCount,
         Baby::Dress, false},
    };
    // The four items share one scene. Each row expects its item still at look 1 when its turn
    // comes, so a tap on one item that moved another one's look would show up here.
    for (const Case& c : cases) {
        for (int tapNo = 1; tapNo <= 6; ++tapNo) {
            SCOPED_TRACE("item " + std::to_string(c.item) + " tap " + std::to_string(tapNo));
            tapItem(d, c.item);
            const int look = (tapNo % 5) + 1;  // 2, 3, 4, 5, 1, 2
            EXPECT_EQ(*c.look, look);
            // The shelf shows the look after the one worn, wrapping at 5. After tap 3 the look is
            // 4 and the shelf shows 5; after tap 4 the look is 5 and the shelf shows 1.
            EXPECT_EQ(d->shelfPreview(c.item)->getFileName(), pic(c.shelf, look % 5 + 1));
            eng::Sprite* worn = c.onMummy ? d->mummy(c.mummyPart) : d->baby(c.babyPart);
            EXPECT_EQ(worn->getFileName(), pic(c.worn, look));
        }
    }
}

TEST_F(DressUpTest, HairBacksShowOnlyForTheStylesThatHaveThem) {
    ph3_dressup* d = open();
    // Styles 2, 3, 4, 5, 1 on successive taps.
    const bool mummyBack[] = {false, false, true, true, true};
    // Index 0 stands for style 2, as the first tap goes there from style 1. The mother therefore
    // has a back for styles 4, 5 and 1, the baby for 3, 4 and 1.
    const bool babyBack[] = {false, true, true, false, true};
    for (int i = 0; i < 5; ++i) {
        // Each tap needs its own wait. The touch lock covers the whole shelf, so a second tap sent
        // at once would be lost.
        tapItem(d, ph3_dressup::MummyHair);
        tapItem(d, ph3_dressup::BabyHair);
        EXPECT_EQ(d->mummy(Mummy::BackHair)->isVisible(), mummyBack[i]) << "mother's style " << ph3_mummy_hair;
        EXPECT_EQ(d->baby(Baby::BackHair)->isVisible(), babyBack[i]) << "baby's style " << ph3_baby_hair;
        // The file name is checked only while the back is visible. What picture a hidden back
        // keeps is left open.
        if (mummyBack[i]) {
            EXPECT_EQ(d->mummy(Mummy::BackHair)->getFileName(), pic("ph3_hair_mummy-back_%d.png", ph3_mummy_hair));
        }
        if (babyBack[i]) {
            EXPECT_EQ(d->baby(Baby::BackHair)->getFileName(), pic("ph3_hair_back_%d.png", ph3_baby_hair));
        }
    }
}

TEST_F(DressUpTest, MothersDressOverlaysFollowTheDress) {
    ph3_dressup* d = open();
    // Dresses 2, 3, 4, 5, 1, 2 on successive taps: which arm overlay shows.
    struct Step {
        int dress;
        bool arm2;
        bool arm5;
    };
    const Step steps[] = {{2, true, false}, {3, false, false}, {4, false, false},
                          {5, false, true}, {1, false, false}, {2, true, false}};
    // The last step returns to dress 2, so an overlay must also come back after it was hidden, not
    // just show the first time.
    for (const Step& s : steps) {
        tapItem(d, ph3_dressup::MummyDress);
        // ASSERT, because the overlay checks mean nothing if the mother wears another dress than
        // the step expects.
        ASSERT_EQ(ph3_mummy_dress, s.dress);
        EXPECT_EQ(d->mummy(Mummy::Dress2Arm)->isVisible(), s.arm2) << "dress " << s.dress;
        EXPECT_EQ(d->mummy(Mummy::Dress5Arm)->isVisible(), s.arm5) << "dress " << s.dress;
    }
}

TEST_F(DressUpTest, TwoFlightsLandingInOneFrameSpeakCountAndFinishOnce) {
    ph3_dressup* d = open();
    run(1.0);  // past the intro voice
    size_t spoken = 0;
    // Twelve taps alternate between the two items, six each. The hair goes through 2, 3, 4, 5, 1,
    // 2 and the necklace through 1 to 6, so the last tap of all is the removal.
    for (int tapNo = 0; tapNo < 12; ++tapNo) {
        forget();
        // Mother's hair 4 and 5 and every necklace tap send two pieces.
        const int item = tapNo % 2 ? ph3_dressup::Necklace : ph3_dressup::MummyHair;
        tapNode(d->shelfPreview(item));
        run(0.8);
        const size_t said = voicesSaid();
        // Only an upper limit, because a landing may pass without a compliment. The sum checked
        // after the loop makes sure that the test does not pass on silence alone.
        EXPECT_LE(said, 1u) << "tap " << tapNo;
        // One burst per celebration layer the landing uses; none for a removal.
        const size_t bursts = item == ph3_dressup::MummyHair ? 1 : ph3_muumy_neckless == 6 ? 0 : 2;
        EXPECT_EQ(count({"\"sfx\"", "sparkle.mp3"}), bursts) << "tap " << tapNo;
        spoken += said;
        run(1.0);  // the compliment gate opens again
    }
    // Something was said over twelve taps, and the necklace counted one step per tap.
    EXPECT_GT(spoken, 0u);
    EXPECT_EQ(ph3_muumy_neckless, 6);
    // One more than the look, since the counter has already stepped on to the next tap: six taps
    // from 1 give 7. Were every landed piece counted, the five pairs would push it higher.
    EXPECT_EQ(d->necklaceCounter(), 7);
}

TEST_F(DressUpTest, EachLandingSparklesWhereItsPiecesArrive) {
    struct Case {
        int item;
        std::vector<eng::Vec2> layer1, layer2;  // bursts the landing adds to celebration layers 1 and 2
    };
    const Case cases[] = {
        {ph3_dressup::MummyHair, {{570, 684}}, {}},  {ph3_dressup::BabyHair, {{371, 476}}, {}},
        {ph3_dressup::MummyDress, {{559, 260}}, {}}, {ph3_dressup::BabyDress, {{365, 164}}, {}},
        {ph3_dressup::Necklace, {{556, 432}}, {{383, 339}}}, {ph3_dressup::OverGarment, {{544, 430}}, {}},
    };
    // Collects burst positions in child order. The cast leaves out children of the layer that are
    // not particle systems.
    auto bursts = [](eng::Node* layer) {
        std::vector<eng::Vec2> at;
        for (eng::Node* c : layer->getChildren())
            if (dynamic_cast<eng::ParticleSystem*>(c)) at.push_back(c->getPosition());
        return at;
    };
    ph3_dressup* d = open();
    ParticleSetup* layer1 = d->sparkleLayer(1);
    ParticleSetup* layer2 = d->sparkleLayer(2);
    ASSERT_NE(layer1, nullptr);
    ASSERT_NE(layer2, nullptr);
    for (const Case& c : cases) {
        // Bursts of earlier cases can still hang in the layers, so only those behind the old count
        // are compared. This needs new bursts to be appended and old ones to stay during the tap;
        // otherwise the offset would point at the wrong ones.
        const size_t before1 = bursts(layer1).size(), before2 = bursts(layer2).size();
        tapItem(d, c.item);
        const std::vector<eng::Vec2> all1 = bursts(layer1), all2 = bursts(layer2);
        EXPECT_EQ(std::vector<eng::Vec2>(all1.begin() + static_cast<long>(before1), all1.end()), c.layer1) << c.item;
        EXPECT_EQ(std::vector<eng::Vec2>(all2.begin() + static_cast<long>(before2), all2.end()), c.layer2) << c.item;
    }
}

TEST_F(DressUpTest, TapsLockTouchesBrieflyAndComplimentsWaitForTheGate) {
    ph3_dressup* d = open();
    // The first tap starts the lock. The one after 0.3 seconds is dropped and the look stays 2;
    // after 0.5 more, about 0.8 in all, the lock is open and the look becomes 3.
    tapNode(d->shelfPreview(ph3_dressup::BabyDress));
    // Within the lock a second tap does nothing.
    run(0.3);
    tapNode(d->shelfPreview(ph3_dressup::BabyDress));
    EXPECT_EQ(ph3_baby_dress, 2);
    run(0.5);
    tapNode(d->shelfPreview(ph3_dressup::BabyDress));
    EXPECT_EQ(ph3_baby_dress, 3);
    // A landing that finds the gate closed says nothing but still dresses.
    run(0.8);
    EXPECT_EQ(d->baby(Baby::Dress)->getFileName(), "ph3_dress_ues_3.png");
}

TEST_F(DressUpTest, DonePulsesOnceEveryItemWasTapped) {
    ph3_dressup* d = open();
    for (int item = 1; item <= ph3_dressup::kItems; ++item) {
        // Checked before every tap, so the pulse must stay off through five finished items and
        // start only with the sixth.
        EXPECT_FALSE(d->isDonePulsing());
        tapItem(d, item);
    }
    EXPECT_TRUE(d->isDonePulsing());
    EXPECT_GT(d->doneButton()->getNumberOfRunningActions(), 0u);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(count({"\"log\"", "item done " + std::to_string(i) + " is 1"}), 1u);
}

TEST_F(DressUpTest, DoneBeforeAnyItemEndsTheDressUpForGood) {
    ph3_dressup* d = open();
    run(1.0);
    EXPECT_EQ(d->hint()->hand()->getPosition(), eng::Vec2(164, 512));
    EXPECT_EQ(d->doneButton()->getPosition(), eng::Vec2(979, 710));
    // The previous button stands at its menu's origin; the menu spans the
    // window and scales about its centre, so the button shows 76.8 right of it.
    EXPECT_EQ(d->previousMenu()->getPosition(), eng::Vec2(68, 710));
    // The box is measured in world coordinates, as the menu's own position is not where the button
    // appears: 68 + 76.8 = 144.8. After the done tap the menu stands at 173, which gives 249.8
    // below.
    EXPECT_NEAR(d->previousMenu()->getChildren().front()->worldBoundingBox().midX(), 144.8f, 0.01f);
    forget();
    tapNode(d->doneButton());
    EXPECT_TRUE(d->isDone());
    EXPECT_EQ(d->hint()->hand()->getOpacity(), 0);
    EXPECT_EQ(count({"\"sfx\"", "particle 2.mp3"}), 1u);
    EXPECT_EQ(d->doneButton()->getScale(), 0.0f);
    EXPECT_EQ(d->previousMenu()->getPosition(), eng::Vec2(173, 710));
    EXPECT_NEAR(d->previousMenu()->getChildren().front()->worldBoundingBox().midX(), 249.8f, 0.01f);
    // The confetti has no accessor, so it is recognised by its type and by the z order 100000,
    // which sets it apart from other particle systems.
    bool confetti = false;
    for (eng::Node* c : d->getChildren())
        if (dynamic_cast<eng::ParticleSystem*>(c) && c->getLocalZOrder() == 100000) confetti = true;
    EXPECT_TRUE(confetti);
    // Long enough for the wardrobes to reach their end positions and for the previews to shrink,
    // which starts only about a second after the done tap.
    run(1.2);
    EXPECT_EQ(d->leftWardrobe()->getPosition(), eng::Vec2(-150, 0));
    EXPECT_EQ(d->rightWardrobe()->getPosition(), eng::Vec2(1300, 0));
    for (int item = 1; item <= ph3_dressup::kItems; ++item) EXPECT_EQ(d->shelfPreview(item)->getScale(), 0.0f);
    // Where the shelves were, and the done button again: nothing happens.
    forget();
    // Fixed points instead of nodes: the previews have shrunk to nothing and moved away with the
    // wardrobes, and the done button has scale 0.
    tap(50, 602);
    tap(979, 710);
    run(0.8);
    // The mother's hair is still at its default. A tap that reached its item would have made it 2.
    EXPECT_EQ(ph3_mummy_hair, 1);
    EXPECT_EQ(count({"\"sfx\"", "\"play\""}), 0u);
}

TEST_F(DressUpTest, ItemsStillTakeTapsInTheSecondBeforeTheirPreviewsShrink) {
    ph3_dressup* d = open();
    tapNode(d->doneButton());
    ASSERT_TRUE(d->isDone());
    // Keeps the next tap inside the second during which the items still react. With the 0.8
    // seconds after it the test reaches 1.2, when the piece has landed and the previews are gone.
    run(0.4);
    forget();
    // The wardrobe is on its way out; the mother's hair is still there to tap.
    tapNode(d->shelfPreview(ph3_dressup::MummyHair));
    EXPECT_EQ(ph3_mummy_hair, 2);
    EXPECT_EQ(count({"\"sfx\"", "tap button.mp3"}), 1u);
    run(0.8);
    EXPECT_EQ(d->mummy(Mummy::FrontHair)->getFileName(), "ph3_hair_mummy_use_2.png");
    EXPECT_EQ(count({"\"sfx\"", "sparkle.mp3"}), 1u);
    // The done button stays pressed for good, and the previews are gone.
    EXPECT_FALSE(d->isDonePulsing());
    EXPECT_EQ(d->doneButton()->getScale(), 0.0f);
    for (int item = 1; item <= ph3_dressup::kItems; ++item) EXPECT_EQ(d->shelfPreview(item)->getScale(), 0.0f);
}

TEST_F(DressUpTest, EyesFollowTheFingerAndSnapBack) {
    ph3_dressup* d = open();
    eng::Sprite* eyes[] = {d->mummy(Mummy::LeftEye), d->mummy(Mummy::RightEye), d->baby(Baby::LeftEye),
                           d->baby(Baby::RightEye)};
    // Taken before the touch, because the eyes are shifted relative to where each one rests on its
    // face.
    std::vector<eng::Vec2> rest;
    for (eng::Sprite* e : eyes) rest.push_back(e->getPosition());
    down(512, 200);
    // The shift is measured from the fixed point (512, 404), not from where the finger went down.
    // From the touch at (512, 200) the height would be 404 × 0.0165 = 6.67 instead of 3.3.
    move(812, 604);
    frame();
    // (812, 604) − (512, 404) = (300, 200), times 0.0165.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(eyes[i]->getPositionX() - rest[i].x, 4.95f, 1e-3f);
        EXPECT_NEAR(eyes[i]->getPositionY() - rest[i].y, 3.3f, 1e-3f);
    }
    up(812, 604);
    frame();
    // Compared exactly, unlike the shift above: the eyes must return to the very rest position,
    // with no rounding left over that could add up over many touches.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(eyes[i]->getPosition(), rest[i]);
    EXPECT_EQ(count({"\"log\"", "ccp(POSX*812,POSY*604)"}), 1u);
}

TEST_F(DressUpTest, PreviousGoesBackToTheMakeUpAndNothingSpeaksOnTheWay) {
    ph3_dressup* d = open();
    tapNode(d->shelfPreview(ph3_dressup::Necklace));
    // The previous button is pressed while the pieces are still in the air.
    tapNode(d->previousMenu()->getChildren().front());
    // Forgets what was logged up to the button press, so that a compliment counted below can only
    // come from pieces landing during the scene change.
    forget();
    run(2.0);
    EXPECT_EQ(runningName(), "Ph2_MakeUpView");
    EXPECT_EQ(voicesSaid(), 0u);
    // The look changed at the tap and stays for the make-up.
    EXPECT_EQ(ph3_muumy_neckless, 1);
}

TEST_F(DressUpTest, MakeUpChosenJustBeforeShowsHereAndTheMainScreenTakesItAllOff) {
    start(Ph2_MakeUpView::scene());
    run(1.2);
    Ph2_MakeUpView* m = running<Ph2_MakeUpView>();
    // Stops here when the make-up did not start, since the taps below go through this pointer.
    ASSERT_NE(m, nullptr);
    // Lips (first tap: colour 5) and eye shadow (first tap: colour 1).
    tapNode(m->preview(1));
    run(0.8);
    tapNode(m->preview(2));
    run(0.8);
    tapNode(m->nextButton());
    run(2.0);
    ASSERT_EQ(runningName(), "ph3_dressup");
    ph3_dressup* d = running<ph3_dressup>();
    EXPECT_EQ(d->mummy(Mummy::Lips)->getFileName(), "ph3_lips_mummy_5.png");
    EXPECT_EQ(d->mummy(Mummy::EyeShadow)->getFileName(), "ph3_mummy_eyeshadoo_1.png");
    EXPECT_TRUE(d->mummy(Mummy::EyeShadow)->isVisible());
    // This visit did not come through open(), and part of the 2.0 seconds above went into the
    // scene change, so the wardrobes get extra time before an item is tapped.
    run(0.5);
    tapItem(d, ph3_dressup::Necklace);
    EXPECT_EQ(ph3_muumy_neckless, 1);

    // The main screen puts every choice back; the next dress-up starts plain.
    start(MainScreen::scene());
    // The earlier pointer belonged to the scene that the main screen replaced, so it is set anew
    // before any further use.
    d = open();
    EXPECT_EQ(d->mummy(Mummy::Lips)->getFileName(), "ph3_lips_mummy_1.png");
    EXPECT_FALSE(d->mummy(Mummy::EyeShadow)->isVisible());
    EXPECT_FALSE(d->mummy(Mummy::Necklace)->isVisible());
    EXPECT_FALSE(d->baby(Baby::FaceDesign)->isVisible());
}

TEST_F(DressUpTest, ShareHidesTheControlsOfItsRowAndPutsBackExactlyWhatItChanged) {
    ph3_dressup* d = open();
    run(1.0);
    struct Row {
        const char* name;
        bool done;
        eng::Vec2 left, right;  // the wardrobes while the picture is drawn
    };
    // The order of the rows matters, because done cannot be taken back within a visit. Before it,
    // the wardrobes are pushed out to -200 and 1224 for the picture; afterwards they already stand
    // outside at -150 and 1300 and are left there.
    for (const Row& row : {Row{"before done", false, {-200, 0}, {1224, 0}},
                           Row{"after done", true, {-150, 0}, {1300, 0}}}) {
        SCOPED_TRACE(row.name);
        if (row.done) {
            tapNode(d->doneButton());
            run(1.5);
        }
        // Noted before hiding, because the values to return to differ between the rows: the left
        // wardrobe is at 0 in the first and at -150 in the second.
        const eng::Vec2 left = d->leftWardrobe()->getPosition(), right = d->rightWardrobe()->getPosition();
        const eng::Vec2 previous = d->previousMenu()->getPosition();
        d->hideForCapture();
        EXPECT_FALSE(d->doneButton()->isVisible());
        EXPECT_FALSE(d->previousMenu()->isVisible());
        EXPECT_FALSE(d->hint()->isVisible());
        EXPECT_EQ(d->leftWardrobe()->getPosition(), row.left);
        EXPECT_EQ(d->rightWardrobe()->getPosition(), row.right);
        d->restoreAfterCapture();
        EXPECT_TRUE(d->doneButton()->isVisible());
        EXPECT_TRUE(d->previousMenu()->isVisible());
        EXPECT_TRUE(d->hint()->isVisible());
        EXPECT_EQ(d->leftWardrobe()->getPosition(), left);
        EXPECT_EQ(d->rightWardrobe()->getPosition(), right);
        EXPECT_EQ(d->previousMenu()->getPosition(), previous);
    }
    EXPECT_TRUE(d->settingPanel()->isDone());
    // A later visit is not finished, whatever an earlier one was: its
    // wardrobes leave the picture.
    d = open();
    // -200 rather than -150 shows that this scene treats itself as not done, although the one
    // before it was.
    d->hideForCapture();
    EXPECT_EQ(d->leftWardrobe()->getPosition(), eng::Vec2(-200, 0));
    d->restoreAfterCapture();
    EXPECT_EQ(d->leftWardrobe()->getPosition(), eng::Vec2(0, 0));
}

TEST_F(DressUpTest, ThePanelKeepsOnlyMenuAndShareOnceDoneAndTheMenuLeads) {
    ph3_dressup* d = open();
    SettingPanal* panel = d->settingPanel();
    ASSERT_NE(panel, nullptr);
    // Opened and closed once before done, to see the previous button move both ways. The 1.2
    // seconds let the panel's movement finish each time.
    tapNode(panel->settingButton());
    run(1.2);
    // The panel's row pushes the previous button aside, and closing brings it back.
    EXPECT_EQ(d->previousMenu()->getPosition(), SettingPanal::kPreviousMenuOpen);
    tapNode(panel->settingButton());
    run(1.2);
    EXPECT_EQ(d->previousMenu()->getPosition(), SettingPanal::kPreviousMenuClosed);

    tapNode(d->doneButton());
    run(1.0);
    EXPECT_FALSE(panel->settingButton()->isVisible());
    EXPECT_FALSE(panel->soundButton()->isVisible());
    EXPECT_FALSE(panel->voiceButton()->isVisible());
    EXPECT_TRUE(panel->menuButton()->isVisible());
    EXPECT_TRUE(panel->shareButton()->isVisible());
    EXPECT_EQ(panel->menuButton()->getScale(), 1.0f);
    // The menu button, the previous button and the share button stand side by side.
    const eng::Rect menu = panel->menuButton()->worldBoundingBox();
    // World boxes again, because the previous button sits inside a menu whose position says little
    // about where it is drawn. The checks below compare the right edges of menu and share, then
    // the centres of share and previous.
    const eng::Rect share = panel->shareButton()->worldBoundingBox();
    const eng::Rect previous = d->previousMenu()->getChildren().front()->worldBoundingBox();
    EXPECT_LT(menu.maxX(), share.maxX());
    EXPECT_LT(share.midX(), previous.midX());
    // The menu button leads back to the activity selection.
    tapNode(panel->menuButton());
    run(3.0);
    EXPECT_EQ(runningName(), "level_screen");
}
