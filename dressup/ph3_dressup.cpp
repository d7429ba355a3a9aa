// The dress-up scene.
//
// [SECTION] Tables: the characters' parts, the wardrobe, the flights, the lines
// [SECTION] Building the scene
// [SECTION] Timed starts and the done pulse
// [SECTION] Touches: done button, item taps (the eyes, the lift and previous: common/ShelfActivity.h)
// [SECTION] Looks and flights
// [SECTION] Landing
// [SECTION] Compliments
// [SECTION] The done show
// [SECTION] The share picture
#include "dressup/ph3_dressup.h"

#include <cstdio>
#include <string>

#include "app/Globals.h"
#include "engine/scene/ControlTrace.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "app/SceneRouter.h"
#include "common/Flights.h"
#include "common/HintAnimation.h"
#include "common/ParticleSetup.h"
#include "common/SettingPanal.h"
#include "dressup/DressupLayout.h"

using namespace eng;

// ---------------------------------------------------------------- [SECTION] Tables
namespace {

// Puts the number into a file name pattern: "ph3_hair_use_%d.png" with 3 gives
// "ph3_hair_use_3.png". One int is passed, so a pattern may hold no more than one %d. Names beyond
// 95 characters are cut to fit the buffer.
std::string picture(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

using dressup::babyHairHasBack;
using dressup::mummyHairHasBack;
using dressup::Part;

// The tables and the scene's arrays are indexed by the same numbers, so these stop the build when
// a part or item is added on one side only.
static_assert(dressup::kMummyPartCount == static_cast<int>(ph3_dressup::Mummy::kCount));
static_assert(dressup::kBabyPartCount == static_cast<int>(ph3_dressup::Baby::kCount));
static_assert(dressup::kItemCount == ph3_dressup::kItems);
static_assert(dressup::kNothingWorn == ph3_dressup::kNothingWorn);

Sprite* makePart(const Part& p, Node* parent) {
    // Without a look variable the value is 1, which counts as worn but matches neither of the two
    // dress conditions.
    const int value = p.look ? *p.look : 1;
    const bool shows = dressup::partShows(p.shows, value);
    // A part that does not show keeps picture 1, ready to be put on.
    Sprite* s = Sprite::create(p.look && shows ? picture(p.pattern.c_str(), value) : picture(p.pattern.c_str(), 1));
    s->setPosition(p.position);
    s->setVisible(shows);
    parent->addChild(s);
    return s;
}

// How many pictures fly for a tap, at most the two an item's table entry is indexed for. Mother's
// hair 4 has a back and sends two, hair 2 sends one. The necklace flies with the face design, and
// the over-garment with its back.
int flightCount(int item, int look) {
    switch (item) {
    case ph3_dressup::MummyHair: return mummyHairHasBack(look) ? 2 : 1;
    case ph3_dressup::BabyHair: return babyHairHasBack(look) ? 2 : 1;
    case ph3_dressup::MummyDress:
    case ph3_dressup::BabyDress: return 1;
    default: return 2;
    }
}

// Shelf counters and looks of items 1 to 4 run 1 → 2 → 3 → 4 → 5 → 1.
int nextOfFive(int n) { return n >= 5 ? 1 : n + 1; }

// The general compliments (a random number mod 20; 17 to 19 say nothing).
const char* const kCompliments[] = {
    "WONDERFUL .mp3", "FANTASTIC .mp3", "TOO GOOD .mp3",   "CUTE .mp3",         "ADORABLE .mp3",
    "GORGEOUS .mp3",  "SO STYLISH .mp3", "BEAUTIFUL .mp3", "PERECT .mp3",       "LOVELY .mp3",
    "SPARKLING .mp3", "VERY STYLISH .mp3", "GREAT .mp3",   "SMART .mp3",        "SUPERB .mp3",
    "GREAT CHOICE .mp3", "PERFECT .mp3",
};
// Larger than the list of 17 lines on purpose: draws 17, 18 and 19 find no line, so 3 draws in 20
// stay silent.
constexpr unsigned kComplimentDraw = 20;
constexpr const char* kHairLine = "THIS HAIR STYLE SUITS YOU .mp3";
constexpr const char* kDressLine = "THE DRESS LOOKS LOVELY ON YOU .mp3";
constexpr const char* kIntroVoice = "TIME TO GET READY.mp3";
constexpr const char* kStunningLine = "THAT'S MAKE ME LOOK STUNNING NOW .mp3";
constexpr const char* kPartyLine = "WE ARE READY FOR THE PARTY .mp3";

constexpr float kTapLock = 0.7f;         // touches off after an item tap, seconds
// The eyes glance by the finger's offset from a point a little above the
// screen centre, scaled down to a few points.
const Vec2 kGlanceCentre{512, 404};
// A finger 200 points from the centre gives an offset of 3.3 points.
constexpr float kGlanceFactor = 0.0165f;

}  // namespace

// ---------------------------------------------------------------- [SECTION] Building the scene

bool ph3_dressup::init() {
    // For items 1 to 4 this is the picture on the shelf now, so the first tap shows 3. For items 5
    // and 6 it is the picture to show next, so the first tap shows 2.
    shelfCounters_.fill(2);
    // The first tap on the necklace or the over-garment applies piece 1, whatever the look
    // variable kept from an earlier visit.
    necklaceCounter_ = clothCounter_ = 1;
    donePulseStarted_ = false;
    isDone_ = false;
    if (!initShelfActivity(SceneId::DressUp, kItems)) return false;
    for (ParticleSetup** slot : {&sparkle1_, &sparkle2_}) {
        *slot = ParticleSetup::create();
        addChild(*slot, 10000);
    }
    hint_ = HintAnimation::create();
    addChild(hint_, 1000);

    buildMummy();
    buildBaby();
    // The eyes are passed as sprite pointers, so both characters must be built before this call.
    restEyes(kGlanceCentre, kGlanceFactor,
             {baby(Baby::LeftEye), baby(Baby::RightEye), mummy(Mummy::RightEye), mummy(Mummy::LeftEye)});
    buildWardrobes();
    buildButtons();

    scheduleOnce(&ph3_dressup::sound_Delay, 0.5f);
    chack_done_method();
    // An interval of 0 runs the check every frame. It returns early until all items have been
    // used, and again once the pulse has started or the done button was pressed.
    schedule(&ph3_dressup::chack_done_method, 0);
    scheduleOnce(&ph3_dressup::show_hint, 1.0f);
    return true;
}

void ph3_dressup::buildMummy() {
    mummyLayer_ = Layer::create();
    addChild(mummyLayer_);
    for (size_t i = 0; i < mummy_.size(); ++i) {
        // The mother's front hair is a child of the scene, not of mummyLayer_, so moving or hiding
        // that layer leaves this hair where it is.
        const bool front = i == static_cast<size_t>(Mummy::FrontHair);
        mummy_[i] = makePart(dressup::dressupTables().mummy[i], front ? static_cast<Node*>(this) : mummyLayer_);
    }
}

void ph3_dressup::buildBaby() {
    babyLayer_ = Layer::create();
    addChild(babyLayer_);
    for (size_t i = 0; i < baby_.size(); ++i) baby_[i] = makePart(dressup::dressupTables().baby[i], babyLayer_);
}

void ph3_dressup::buildWardrobes() {
    // This must come first, as the plates and previews below are added to the two shelves. The
    // same two x values put the wardrobes off the picture in hideForCapture.
    buildShelves(-200.0f, 1224.0f);

    // Plates 0 to 2 belong to items 1 to 3 on the left, plates 3 to 5 to items 4 to 6 on the
    // right, mirrored by the negative x scale. This split is fixed, while a preview's shelf
    // follows the side given in the data file, so moving an item across takes a change in both.
    for (int i = 0; i < 3; ++i) {
        plates_[i] = Sprite::create("ph3_panel.png");
        plates_[i]->setPosition(dressup::dressupTables().items[i].plate);
        leftShelf_->addChild(plates_[i]);
        plates_[3 + i] = Sprite::create("ph3_panel.png");
        plates_[3 + i]->setPosition(dressup::dressupTables().items[3 + i].plate);
        plates_[3 + i]->setScale(-1.0f, 1.0f);
        rightShelf_->addChild(plates_[3 + i]);
    }
    for (int item = 1; item <= kItems; ++item) {
        const dressup::Item& spec = dressup::dressupTables().items[item - 1];
        // The starting picture comes from the data file, but taps count on from shelfCounters_,
        // which starts at 2. Change one with the other in mind.
        Sprite* p = Sprite::create(picture(spec.shelfPattern.c_str(), spec.firstPreview));
        p->setPosition(spec.preview);
        (spec.right ? rightShelf_ : leftShelf_)->addChild(p, 10);
        previews_[item - 1] = p;
    }
}

void ph3_dressup::buildButtons() {
    done_ = Sprite::create("btn_done.png");
    const dressup::Points& points = dressup::dressupTables().points;
    done_->setPosition(points.doneButton);
    addChild(done_, 10);

    buildPreviousButton(points.previousMenu);
}

// ---------------------------------------------------------------- [SECTION] Timed starts and the done pulse

void ph3_dressup::sound_Delay(float) { introVoice_ = audio().playEffect(kIntroVoice); }

void ph3_dressup::show_hint(float) { hint_->BlinkHint(dressup::dressupTables().points.hint, 1.0f); }

void ph3_dressup::chack_done_method(float) {
    // The done button may be pressed before all items are used, and items still take taps for a
    // moment afterwards. Without the isDone_ test the last of those taps could start the pulse and
    // scale the hidden button up again.
    if (donePulseStarted_ || isDone_ || !allUsed()) return;
    // The items' sounds end; the last compliment finishes (the line below
    // is said only if no compliment is still speaking).
    audio().stopAllEffectsExceptVoices();
    // Said in about half of the cases, by the lowest random bit.
    if ((random32() & 1u) == 0) audio().playEffect(kStunningLine);
    done_->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.15f, 0.95f), ScaleTo::create(0.15f, 1.0f))));
    donePulseStarted_ = true;
}

void ph3_dressup::hideHint() {
    // A hint still to come would show after the player has found the items.
    unschedule(&ph3_dressup::show_hint);
    hint_->HideHint();
}

// ---------------------------------------------------------------- [SECTION] Touches: done button, item taps

void ph3_dressup::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // Only the first touch counts. The done button is a child of the scene and is tested in scene
    // coordinates; the previews sit on moving shelves and are tested in world coordinates.
    const Vec2 world = touches.front()->getLocation();
    location_ = convertToNodeSpace(world);
    // Once done, the items still take taps in the second before their
    // previews shrink away (the wardrobes fly off meanwhile).
    if (!isDone_ && done_->boundingBox().containsPoint(location_)) {
        traceControl("button", done_->getFileName());
        doneShow();
        return;
    }
    // The lowest-numbered item wins where two previews overlap, and one touch taps one item.
    for (int item = 1; item <= kItems; ++item) {
        if (previews_[item - 1]->worldBoundingBox().containsPoint(world)) {
            traceControl("shelf", std::to_string(item));
            tapItem(item);
            return;
        }
    }
}

void ph3_dressup::tapItem(int item) {
    audio().playEffect("tap button.mp3");
    hideHint();
    markUsed(item);
    log("item done %d is %d", item, 1);
    // The landing reads the look variables afresh, so a second tap on the same item during its
    // flight would change what the first one puts on.
    setTouchEnabled(false);
    scheduleOnce(&GameLayer::touch_true, kTapLock);

    const int look = advanceLook(item);
    // A look of 0 means the piece was taken off: nothing flies, so there is no landing, sparkle or
    // compliment either.
    if (look) launchFlights(item, look);
}

// ---------------------------------------------------------------- [SECTION] Looks and flights

int ph3_dressup::advanceLook(int item) {
    const dressup::Item& spec = dressup::dressupTables().items[item - 1];
    int& shelf = shelfCounters_[item - 1];
    Sprite* preview = previews_[item - 1];
    // Relies on the enumeration's order: items 1 to 4 are never taken off. Shelf and look both
    // move one step, so their distance stays the same: shelf 2 and look 1 become 3 and 2, and
    // later shelf 5 and look 4 become 1 and 5.
    if (item <= BabyDress) {
        shelf = nextOfFive(shelf);
        preview->setTexture(picture(spec.shelfPattern.c_str(), shelf));
        *spec.look = nextOfFive(*spec.look);
        return *spec.look;
    }
    // Necklace and over-garment: the shelf shows the piece after the one
    // applied, and "nothing" after piece 5.
    if (shelf == 7) shelf = 1;
    // From the start, six taps show 2, 3, 4, 5, 6 and 1 here, while the character gets 1, 2, 3, 4,
    // 5 and then nothing. Picture 6 is thus on the shelf when the next tap will take the piece
    // off.
    preview->setTexture(picture(spec.shelfPattern.c_str(), shelf));
    ++shelf;
    int& counter = item == Necklace ? necklaceCounter_ : clothCounter_;
    if (counter == kNothingWorn) {
        // The sixth tap takes the piece off at once: no flight.
        if (item == Necklace) {
            mummy(Mummy::Necklace)->setVisible(false);
            baby(Baby::FaceDesign)->setVisible(false);
        } else {
            mummy(Mummy::ClothUp)->setVisible(false);
            mummy(Mummy::ClothBack)->setVisible(false);
        }
        *spec.look = kNothingWorn;
        // No landing follows to count on, so the counter is moved here. The next tap turns 7 into
        // 1 and the round begins again.
        counter = 7;
        return 0;
    }
    if (counter == 7) counter = 1;
    *spec.look = counter;
    // The counter still holds the applied piece; manage_var or move_var_1 adds one on the frame
    // after landing. The tap lock has to last until then, or a further tap would apply the same
    // piece again while the shelf moves on.
    return counter;
}

// The flying pictures use the look passed in, while the callback carries only the item and land
// takes the look from the global variables.
void ph3_dressup::launchFlights(int item, int look) {
    const dressup::Item& spec = dressup::dressupTables().items[item - 1];
    std::vector<Flights::Picture> pictures;
    for (int f = 0; f < flightCount(item, look); ++f)
        pictures.push_back({picture(spec.flights[f].pattern.c_str(), look), spec.flights[f].target});
    // The pieces of one tap land together: the last one puts them on, so a
    // tap changes, sparkles, speaks and counts once.
    sendFlights(pictures, Flights::kMoveTime, [this, item] { land(item); });
}

// ---------------------------------------------------------------- [SECTION] Landing

void ph3_dressup::land(int item) {
    switch (item) {
    case MummyHair: delay_action_apply(); break;
    case BabyHair: delay_action_apply1(); break;
    case MummyDress: delay_action_apply2(); break;
    case BabyDress: delay_action_apply3(); break;
    case Necklace: delay_action_apply4(); break;
    case OverGarment: delay_action_apply5(); break;
    // Leaves before the table is indexed with a number that is no item.
    default: return;
    }
    const auto& sparkles = dressup::dressupTables().items[item - 1].sparkles;
    // A sparkle position may be absent, so each is tested before it is read.
    if (sparkles[0]) sparkle1_->ResetParticle(false, *sparkles[0], 0.2f);
    if (sparkles[1]) sparkle2_->ResetParticle(false, *sparkles[1], 0.2f);
    scheduleOnce("landing compliment", [this, item](float) { complimentAfterLanding(item); }, 0.1f);
}

void ph3_dressup::showHairBack(Sprite* back, const char* pattern, int style, bool hasBack) {
    // A style without a back has no picture to load: mother's style 2 only hides the part, which
    // keeps its old picture until a style with a back lands.
    if (hasBack) back->setTexture(picture(pattern, style));
    back->setVisible(hasBack);
}

// The file names used on landing are written in these functions, while the first pictures and the
// flights take theirs from the data file. Renaming a picture means changing both.
void ph3_dressup::delay_action_apply() {
    mummy(Mummy::FrontHair)->setTexture(picture("ph3_hair_mummy_use_%d.png", ph3_mummy_hair));
    showHairBack(mummy(Mummy::BackHair), "ph3_hair_mummy-back_%d.png", ph3_mummy_hair,
                 mummyHairHasBack(ph3_mummy_hair));
}

void ph3_dressup::delay_action_apply1() {
    baby(Baby::FrontHair)->setTexture(picture("ph3_hair_use_%d.png", ph3_baby_hair));
    showHairBack(baby(Baby::BackHair), "ph3_hair_back_%d.png", ph3_baby_hair, babyHairHasBack(ph3_baby_hair));
}

void ph3_dressup::delay_action_apply2() {
    mummy(Mummy::Dress)->setTexture(picture("ph3_dress_ues_mummy_%d.png", ph3_mummy_dress));
    // The same conditions as dress5 and dress2 in the data file, which decide the arms when the
    // scene is built. At most one of the two arms shows.
    mummy(Mummy::Dress5Arm)->setVisible(ph3_mummy_dress == 5);
    mummy(Mummy::Dress2Arm)->setVisible(ph3_mummy_dress == 2);
}

void ph3_dressup::delay_action_apply3() {
    baby(Baby::Dress)->setTexture(picture("ph3_dress_ues_%d.png", ph3_baby_dress));
}

void ph3_dressup::delay_action_apply4() {
    mummy(Mummy::Necklace)->setTexture(picture("ph3_necklace_use_%d.png", ph3_muumy_neckless));
    baby(Baby::FaceDesign)->setTexture(picture("ph3_face_design_use_%d.png", ph3_muumy_neckless));
    // After a removal both sprites are still hidden here. They get their new pictures first and
    // are shown by manage_var, so the old piece does not reappear. One look variable drives both.
    scheduleOnce(&ph3_dressup::manage_var, 0);
}

void ph3_dressup::delay_action_apply5() {
    mummy(Mummy::ClothUp)->setTexture(picture("ph3_cloth_up_use_%d.png", ph3_mummy_cloth_up));
    mummy(Mummy::ClothBack)->setTexture(picture("ph3_cloth_back_use_%d.png", ph3_mummy_cloth_up));
    scheduleOnce(&ph3_dressup::move_var_1, 0);
}

void ph3_dressup::manage_var(float) {
    mummy(Mummy::Necklace)->setVisible(true);
    baby(Baby::FaceDesign)->setVisible(true);
    // Counts on only after a piece was put on. After piece 5 the counter becomes 6, kNothingWorn,
    // so the next tap takes the necklace off.
    ++necklaceCounter_;
}

void ph3_dressup::move_var_1(float) {
    mummy(Mummy::ClothUp)->setVisible(true);
    mummy(Mummy::ClothBack)->setVisible(true);
    // The over-garment's counterpart of the necklace count: landing piece 2 leaves 3 for the next
    // tap.
    ++clothCounter_;
}

// ---------------------------------------------------------------- [SECTION] Compliments

void ph3_dressup::complimentAfterLanding(int item) {
    // One draw picks between the item's own line and the general ones. The own line comes in 1 of
    // 4 cases for mother's hair, 2 of 3 for baby's hair and mother's dress, and 1 of 3 for baby's
    // dress. The other two items have no line of their own.
    const uint32_t r = random32();
    switch (item) {
    case MummyHair: (r & 3u) == 2 ? special_appriation() : AppritiationSound(); break;
    case BabyHair: r % 3 == 1 ? AppritiationSound() : special_appriation(); break;
    case MummyDress: r % 3 == 0 ? AppritiationSound() : special_appriation_1(); break;
    case BabyDress: r % 3 == 1 ? special_appriation_1() : AppritiationSound(); break;
    default: AppritiationSound(); break;
    }
}

void ph3_dressup::sayCompliment(const char* file) {
    if (complimentGate_.pass()) audio().playEffect(file);
}

void ph3_dressup::AppritiationSound() {
    const uint32_t index = random32() % kComplimentDraw;
    // A silent draw does not reach sayCompliment, so it leaves the gate open for the next landing.
    if (index < std::size(kCompliments)) sayCompliment(kCompliments[index]);
}

void ph3_dressup::special_appriation() { sayCompliment(kHairLine); }

void ph3_dressup::special_appriation_1() { sayCompliment(kDressLine); }

// ---------------------------------------------------------------- [SECTION] The done show

void ph3_dressup::doneShow() {
    audio().playEffect(kButtonSound);
    if (random32() % 3 == 1) audio().playEffect(kPartyLine);
    hideHint();
    // The pulse must be stopped before the button is scaled to 0, since its next step would make
    // the button visible again.
    done_->stopAllActions();
    done_->setScale(0);

    audio().playEffect("particle 2.mp3");
    ParticleSystem* confetti = ParticleSystem::create("PhaseCompleteParticle.plist");
    // Without the particle file's system the show goes on, only without confetti.
    if (confetti) {
        confetti->setPosition(100, 100);
        addChild(confetti, 100000);
    }

    if (SettingPanal* panel = settingPanel()) {
        // Only the menu and share buttons stay, for good.
        panel->hideSettingPanal();
        panel->isdoneview();
    }

    // The target is absolute, so both wardrobes end at y 0. The move lasts one second, and the
    // previews wait that same second before they shrink at once; change the two times together.
    auto flyAway = [](float x) { return EaseElasticIn::create(MoveTo::create(1.0f, Vec2(x, 0)), 10.0f); };
    leftShelf_->runAction(flyAway(-150));
    rightShelf_->runAction(flyAway(1300));
    for (Sprite* p : previews_) p->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0, 0)));

    prevMenu_->setPosition(dressup::dressupTables().points.previousMenuDone);
    // Set once and cleared only by init. From here on the done button ignores touches, the pulse
    // cannot start and the share picture leaves the wardrobes alone.
    isDone_ = true;
}

// ---------------------------------------------------------------- [SECTION] The share picture

void ph3_dressup::hideForCapture() {
    capture_.hide({done_, prevMenu_, hint_});
    // Once done the wardrobes have flown away already.
    if (isDone_) return;
    // Before the end the wardrobes still stand in view, so they are put back at the x values they
    // were built with.
    capture_.moveX(leftShelf_, -200.0f);
    capture_.moveX(rightShelf_, 1224.0f);
}
