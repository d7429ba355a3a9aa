// The spa scene: building it, the step machine, picking and releasing tools,
// the eyes and leaving the scene.
//
// [SECTION] building    init and the pieces it builds
// [SECTION] shelf       offering items, hints, celebrations, input locks
// [SECTION] eyes        closing, opening, the idle blink
// [SECTION] touches     the step machine: pick, drag, release
// [SECTION] leaving     next, previous, the share picture
//
// The step machine is one table, kSteps (in [SECTION] touches): a row per
// odd step that offers an item, with what picking it, moving it and lifting
// it do; step 20 is the phase complete.
#include "spa/ph1_SpaView.h"

#include <cstdio>

#include "app/Globals.h"
#include "common/HintAnimation.h"
#include "common/ParticleSetup.h"
#include "common/SpritePlacement.h"
#include "common/SettingPanal.h"
#include "engine/scene/ControlTrace.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace eng;
using namespace spa;

namespace {
// Three steps of 0.2 s: wide, tall, normal. The last one ends at scale 1, so the item comes out at
// its normal size even if squashItem cut its pulse off halfway.
FiniteTimeAction* itemSquash() {
    return Sequence::create(ScaleTo::create(0.2f, 1.1f, 1.0f), ScaleTo::create(0.2f, 1.0f, 1.1f),
                            ScaleTo::create(0.2f, 1.0f, 1.0f));
}
}  // namespace

// ---------------------------------------------------------------- [SECTION] building

bool ph1_SpaView::init() {
    // The opening: activity 2, touches on, the room, the view squeeze, the
    // back key after 3 s and the screen hit.
    if (!initActivity(SceneId::Spa)) return false;

    // An entry stays null when create fails, so the code that uses these hints tests them first;
    // hint_ and the particle setups below are treated the same way.
    for (size_t i = 0; i < roundHints_.size(); ++i) {
        roundHints_[i] = HintAnimation::create();
        if (roundHints_[i]) addChild(roundHints_[i], kZHint);
    }
    // The first row's offer is step 1, the purple mask. It has to match the item offered below,
    // since pickOffered compares step_ with the row.
    step_ = kSteps[0].offer;
    hint_ = HintAnimation::create();
    if (hint_) addChild(hint_, kZHint);
    ParticleSetup** slots[] = {&babyParticles_, &motherParticles_, &phaseParticles_};
    for (ParticleSetup** slot : slots) {
        *slot = ParticleSetup::create();
        if (*slot) addChild(*slot, kZParticles);
    }
    raisePanel();

    scheduleOnce(&ph1_SpaView::Start_Sound, 1.0f);
    // The shelves come before offerItem, which works directly on the item sprites made here.
    buildShelves();
    offerItem(kPurpleItem);
    blinkHintAt(kPurpleItem, 1.0f);

    chair_ = placeSprite(this, "ph2_chair.png", kChairPosition);
    // The two character layers made here are the parents of the mask pieces, markers and drops, so
    // buildMasks and buildMarkersAndDrops have to come later.
    buildCharacters();
    table_ = placeSprite(this, "ph2_table.png", kTablePosition, kZTable);
    buildFrontPictures(false);
    // The same pictures as the idle blink, but as separate sprites with no actions on them, so
    // closeEye can keep them showing for as long as a tool is in use.
    motherClosedEyes_ = placeSprite(this, kMotherBlink.file, kMotherBlink.position, kZClosedEyes);
    babyClosedEyes_ = placeSprite(this, kBabyBlink.file, kBabyBlink.position, kZClosedEyes);
    motherClosedEyes_->setVisible(false);
    babyClosedEyes_->setVisible(false);

    buildTools();
    buildMasks();
    newSnapshot();
    buildMarkersAndDrops();

    eraseStamp_ = placeSprite(this, "ph1_clock_p1.png", Vec2(-100000, -100000), -11111);
    eraseStamp_->setScale(kStampScale);
    // Drawn into the snapshot it clears whatever lies under its quad: the
    // result is the old pixel times (1 - its alpha), so opaque becomes empty.
    eraseStamp_->setBlendFunc(BlendFunc{BlendFunc::ZERO, BlendFunc::ONE_MINUS_DST_ALPHA});
    // A parked previous point is how brushMove knows that no stroke has begun; its first move then
    // just records where the finger is.
    paintPoint_ = previousPaintPoint_ = kParked;

    buildMenus();
    // From here update runs every frame. It returns at once until changeOpacity has set the rinsed
    // flag of both faces.
    scheduleUpdate();
    // Comes last because it draws the finished face parts, pimples and hairs into the snapshot and
    // also sets the markers to their homes, so all of these must exist.
    visitRenderTexture();
    return true;
}

void ph1_SpaView::buildShelves() {
    leftShelf_ = Layer::create();
    rightShelf_ = Layer::create();
    Layer* shelves[] = {leftShelf_, rightShelf_};
    for (int side = 0; side < 2; ++side) {
        Layer* shelf = shelves[side];
        addChild(shelf);
        // Each shelf starts off to its own side and slides to (0, 0). That end point matters:
        // tools are children of the scene but are placed at the shelf items' positions, so both
        // coordinate systems have to agree.
        shelf->setPosition(side == 0 ? -kShelfSlide : kShelfSlide, 0);
        shelf->runAction(EaseElasticIn::create(MoveTo::create(kShelfSlideTime, Vec2(0, 0)), kShelfElasticPeriod));
        for (float y : kPlateHeights) {
            Sprite* plate = placeSprite(shelf, "ph2_panel.png", Vec2(side == 0 ? kPlateLeftX : kPlateRightX, y));
            plate->setFlippedX(side == 1);
        }
    }
    for (int i = 0; i < kItemCount; ++i) {
        char file[32];
        // Item numbers count from 1 and the arrays from 0: i = 0 loads ph1_panel_item_1.png. The
        // same shift by one appears wherever an item number indexes kShelfItems.
        std::snprintf(file, sizeof file, "ph1_panel_item_%d.png", i + 1);
        const ShelfItem& it = kShelfItems[static_cast<size_t>(i)];
        items_[static_cast<size_t>(i)] = placeSprite(it.right ? rightShelf_ : leftShelf_, file, it.position, kZTool);
        // The items start dimmed; offerItem brightens the one whose turn it is.
        items_[static_cast<size_t>(i)]->setOpacity(kItemUsedOpacity);
    }
}

void ph1_SpaView::buildCharacters() {
    motherLayer_ = Layer::create();
    addChild(motherLayer_, 0);
    for (size_t i = 0; i < kMotherParts.size(); ++i)
        motherParts_[i] = placeSprite(motherLayer_, kMotherParts[i].file, kMotherParts[i].position);
    // Pimples and hairs are children of the mother's layer and are drawn into the snapshot as
    // well, so the live ones lie covered until the snapshot is erased or moved away.
    for (size_t i = 0; i < kPimples.size(); ++i) {
        pimples_[i] = placeSprite(motherLayer_, kPimples[i].file.c_str(), kPimples[i].position);
        pimples_[i]->setScale(kPimpleScale);
    }
    for (size_t i = 0; i < kHairs.size(); ++i) {
        hairs_[i] = placeSprite(motherLayer_, kHairs[i].file.c_str(), kHairs[i].position);
        hairs_[i]->setFlippedX(kHairs[i].mirrored);
    }
    babyLayer_ = Layer::create();
    addChild(babyLayer_, 0);
    for (size_t i = 0; i < kBabyParts.size(); ++i)
        babyParts_[i] = placeSprite(babyLayer_, kBabyParts[i].file, kBabyParts[i].position);
}

// The pictures that stand in front of the snapshot: on the scene normally, in
// the character layers while zoomed (so they zoom with the faces).
void ph1_SpaView::buildFrontPictures(bool inLayers) {
    // The cast settles the type of the conditional as Node*, so that a layer and the scene itself
    // can stand in the two branches.
    Node* mother = inLayers ? static_cast<Node*>(motherLayer_) : this;
    Node* baby = inLayers ? static_cast<Node*>(babyLayer_) : this;
    // Each call makes new sprites and points the six members at them; nothing here removes the
    // sprites of an earlier call.
    motherFrontHair_ = placeSprite(mother, kMotherFrontHair.file, kMotherFrontHair.position, kZFrontHair);
    babyFrontHair_ = placeSprite(baby, kBabyFrontHair.file, kBabyFrontHair.position, kZFrontHair);
    motherEyePicture5_ = placeSprite(mother, kMotherEyePicture5.file, kMotherEyePicture5.position, kZEyePictures);
    motherEyePicture6_ = placeSprite(mother, kMotherEyePicture6.file, kMotherEyePicture6.position, kZEyePictures);
    motherBlink_ = placeSprite(mother, kMotherBlink.file, kMotherBlink.position, kZBlink);
    babyBlink_ = placeSprite(baby, kBabyBlink.file, kBabyBlink.position, kZBlink);
    // The blink loops run on the sprites themselves, so freshly built ones need them started
    // again.
    startIdleBlink();
}

void ph1_SpaView::buildTools() {
    // The tools are created once, lying on their shelf places at scale 0. Picking one sets its
    // scale to 1 and putBack returns it to 0, so no sprite is made during play.
    for (int m = 0; m < kMaskCount; ++m) {
        const Mask& mask = kMasks[static_cast<size_t>(m)];
        Sprite* b = placeSprite(this, mask.brush, kShelfItems[static_cast<size_t>(mask.item - 1)].position, kZTool);
        b->setFlippedX(mask.brushMirrored);
        b->setScale(0);
        brushes_[static_cast<size_t>(m)] = b;
    }
    auto at = [](int number) { return kShelfItems[static_cast<size_t>(number - 1)].position; };
    cleaner_ = placeSprite(this, "ph1_pimple_cleaner.png", at(kCleanerItem), kZTool);
    cleaner_->setScale(0);
    // The tips are what touches the pimples and hairs; they hide behind the room.
    cleanerTip_ = placeSprite(this, "ph1_pimple_1.png", at(kCleanerItem), -10000);
    cleanerTip_->setScale(kCleanerTipScale);
    tweezerBack_ = placeSprite(this, "ph1_tweezer_back_part.png", at(kTweezerItem), kZTool);
    tweezerUp_ = placeSprite(this, "ph1_tweezer_up_part.png", at(kTweezerItem), kZTool);
    for (Sprite* part : {tweezerBack_, tweezerUp_}) {
        // Both halves hang by their bottom right corner, so giving them the same position keeps
        // them joined at that point.
        part->setAnchorPoint(Vec2(1, 0));
        part->setScale(0);
    }
    tweezerTip_ = placeSprite(this, "ph1_pimple_1.png", at(kCleanerItem), -10000);
    tweezerTip_->setScale(kTweezerTipScale);

    motherEyeMask_ = placeSprite(this, "ph1_eye_mask_mummy.png", kOffStageTop, 10000);
    babyEyeMask_ = placeSprite(this, "ph1_eye_mask_baby.png", kOffStageTop, 10000);

    shower_ = placeSprite(this, "ph1_shower.png", at(kShowerItem), kZTool);
    shower_->setScale(0);
    spray_ = ParticleSystem::create("shower_view1_particle1.plist");
    spray_->setPosition(kParked);
    addChild(spray_, kZToolInUse);
    // The reference to the pointer makes the assignment land in the array. The boxes stay
    // invisible because changeOpacity needs just their bounding boxes, to find the markers under
    // the water.
    for (Sprite*& box : streamBoxes_) {
        box = placeSprite(this, "ph1_clock_p1.png", kParked);
        box->setVisible(false);
    }
    towel_ = placeSprite(this, "ph1_towel.png", at(kTowelItem), kZTool);
    towel_->setScale(0);
    // towelMove tests the drops against this hidden box instead of the towel's picture, so
    // kTowelHitScale sets how wide the towel wipes.
    towelHitBox_ = placeSprite(this, "ph1_clock_p1.png", at(kTowelItem), -100000);
    towelHitBox_->setScale(kTowelHitScale);
    towelHitBox_->setVisible(false);

    pluckSparkle_ = ParticleSystem::create("eyebrow_pra.plist");
    pluckSparkle_->setPosition(kParked);
    addChild(pluckSparkle_, 10000);
    pluckSparkle_->stopSystem();

    clock_ = placeSprite(this, "ph1_clock_p1.png", kOffStageTop, 1000);
    const Size face = clock_->getContentSize();
    // The inner picture and both hands are children of the clock face, so moving clock_ moves the
    // whole clock. Their positions are measured within the face, this one at its centre.
    placeSprite(clock_, "ph1_clock_p2.png", Vec2(face.width / 2, face.height / 2), 10);
    clockShortHand_ = placeSprite(clock_, "ph1_clock_p3.png", Vec2(100, 90), 10);
    clockShortHand_->setAnchorPoint(Vec2(1, 0.6f));
    clockLongHand_ = placeSprite(clock_, "ph1_clock_p4.png", Vec2(95, 92), 10);
    clockLongHand_->setAnchorPoint(Vec2(0.6f, 0));
}

void ph1_SpaView::buildMasks() {
    for (int m = 0; m < kMaskCount; ++m) {
        const Mask& mask = kMasks[static_cast<size_t>(m)];
        const MaskSide* sides[] = {&mask.mother, &mask.baby};
        Layer* layers[] = {motherLayer_, babyLayer_};
        for (int who = 0; who < 2; ++who) {
            const MaskSide& side = *sides[who];
            for (int p = 0; p < side.pieces.size(); ++p) {
                char file[40];
                // The pattern comes from maskLook and has to hold exactly one %d. The purple
                // mask's first piece for the mother, p = 0, becomes mask_mummy_1_1.png.
                std::snprintf(file, sizeof file, side.filePattern, p + 1);
                Sprite* piece = placeSprite(layers[who], file, side.pieces[p].position, side.z);
                // Only the purple mask is on the faces from the start (under the snapshot).
                piece->setVisible(m == 0);
                for (const Vec2& at : side.pieces[p].sparkles) {
                    // As a child of the piece, the sparkle is placed in the piece's own
                    // coordinates and is hidden along with it. The list in maskSparkles_ lets
                    // update stop the sparkles of the mask just rinsed.
                    ParticleSystem* sparkle = ParticleSystem::create(kMaskSparkle);
                    sparkle->setPosition(at);
                    piece->addChild(sparkle);
                    maskSparkles_[static_cast<size_t>(m)].push_back(sparkle);
                }
                // The second index is 0 for the mother and 1 for the baby; changeOpacity picks the
                // side to fade by the same numbers.
                maskPieces_[static_cast<size_t>(m)][static_cast<size_t>(who)].push_back(piece);
            }
        }
    }
}

void ph1_SpaView::buildMarkersAndDrops() {
    for (int i = 0; i < kMarkerCount; ++i) {
        // The split at kMotherMarkers is repeated in changeOpacity, which uses it to decide whose
        // mask a wet marker fades. The two must stay the same.
        Layer* layer = i < kMotherMarkers ? motherLayer_ : babyLayer_;
        const Vec2& home = kMarkerHomes[static_cast<size_t>(i)];
        markers_[static_cast<size_t>(i)] = placeSprite(layer, "ph1_pimple_1.png", home, kZMarker);
        Sprite* drop = placeSprite(layer, "spa_drop.png", home, kZDrop);
        drop->setVisible(false);
        drops_[static_cast<size_t>(i)] = drop;
    }
    // The loops already run while the drops are hidden, and the first rinse just shows them. Later
    // rinses start them anew, because wiping a drop stops its actions.
    startDropLoops();
}

void ph1_SpaView::buildMenus() {
    nextItem_ = MenuItemImage::create("btn_next.png", "", [this](Node* s) { Mth_next(s); });
    prevItem_ = MenuItemImage::create("btn_pre.png", "", [this](Node* s) { Mth_prev(s); });
    // The nullptr ends the list of menu items.
    nextMenu_ = Menu::create(nextItem_, nullptr);
    prevMenu_ = Menu::create(prevItem_, nullptr);
    nextMenu_->setPosition(979, 710);
    prevMenu_->setPosition(172, 710);
    addChild(nextMenu_, 100);
    addChild(prevMenu_, 100);
    // Room for the settings panel on the left: the arrows sit a little inwards
    // and narrower, like the panel's own buttons.
    nextMenu_->setPositionX(nextMenu_->getPositionX() - 64);
    // The arrows end up at x = 979 - 64 = 915 and x = 172 - 104 = 68.
    prevMenu_->setPositionX(prevMenu_->getPositionX() - 104);
    nextMenu_->setScaleX(0.85f);
    prevMenu_->setScaleX(0.85f);
}

void ph1_SpaView::Start_Sound(float) { audio().playEffect("TIME TO FOR THE SPA TREATMENT.mp3"); }

void ph1_SpaView::start_touch(float) { setTouchEnabled(true); }

// Ends the short lock set by pickTool. Until then pickOffered refuses a new pick, even if the tool
// has been put back in the meantime.
void ph1_SpaView::manage_tool_touch(float) { pickLock_ = 0; }

// The end of the guard time set by playToolSound: the next hit may start the sound again. It
// serves the towel as well as the brushes.
void ph1_SpaView::maskMoveSFX(float) { toolSoundPlaying_ = 0; }

// ---------------------------------------------------------------- [SECTION] shelf

void ph1_SpaView::offerItem(int number) {
    Sprite* it = item(number);
    // An item is offered again after every release, so the old action has to go first, or pulses
    // would pile up on the same sprite.
    it->stopAllActions();
    it->setOpacity(kItemOfferedOpacity);
    it->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.4f, 0.95f, 0.9f), ScaleTo::create(0.4f, 1.0f, 1.0f))));
}

// Just the opacity changes here. For a tool, the pulse has already been stopped by squashItem when
// it was picked.
void ph1_SpaView::setItemUsed(int number) { item(number)->setOpacity(kItemUsedOpacity); }

void ph1_SpaView::squashItem(int number) {
    Sprite* it = item(number);
    it->stopAllActions();
    it->runAction(itemSquash());
}

void ph1_SpaView::blinkHint(const Vec2& point, float delay, bool mirrored) {
    if (!hint_) return;
    hint_->BlinkHint(point, delay);
    // The hand points towards the right shelf for its items (and, whatever
    // the last hint left, away from it for the left shelf's).
    if (eng::Sprite* hand = hint_->hand()) hand->setFlippedX(mirrored);
}

// number is the item's number, counted from 1. The hand is mirrored for items on the right shelf.
void ph1_SpaView::blinkHintAt(int number, float delay) {
    const ShelfItem& it = kShelfItems[static_cast<size_t>(number - 1)];
    blinkHint(it.hintPoint, delay, it.right);
}

void ph1_SpaView::hideHint() {
    if (hint_) hint_->HideHint();
}

// Both ends are included and count from 1: hideRoundHints(1, 6) hides entries 0 to 5.
void ph1_SpaView::hideRoundHints(int from, int to) {
    for (int i = from; i <= to; ++i)
        if (HintAnimation* h = roundHints_[static_cast<size_t>(i - 1)]) h->HideRoundHint();
}

void ph1_SpaView::celebrateBothFaces() {
    if (babyParticles_) babyParticles_->ResetParticle(false, kBabyCelebration, 0.1f);
    if (motherParticles_) motherParticles_->ResetParticle(false, kMotherCelebration, 0.1f);
}

// The settings panel and both arrows: hidden while a tool is dragged.
void ph1_SpaView::setControlsShown(bool shown) {
    if (SettingPanal* panel = settingPanel()) {
        if (shown)
            panel->showSettingPanal();
        else
            panel->hideSettingPanal();
    }
    nextMenu_->setVisible(shown);
    prevMenu_->setVisible(shown);
}

// The pause after a finished job. step_ may already point to the next offer, but no touch picks it
// until start_touch runs.
void ph1_SpaView::touchesOffFor(float seconds) {
    setTouchEnabled(false);
    scheduleOnce(&ph1_SpaView::start_touch, seconds);
}

// ---------------------------------------------------------------- [SECTION] eyes

void ph1_SpaView::closeEye() {
    motherClosedEyes_->setVisible(true);
    babyClosedEyes_->setVisible(true);
    for (Sprite* s : {motherEyePicture5_, motherEyePicture6_, motherBlink_, babyBlink_}) s->setScale(0);
}

// Undoes closeEye by scale alone, so the idle blink carries on from wherever its loops have got
// to. Calling it with the eyes already open changes nothing.
void ph1_SpaView::openEye() {
    motherClosedEyes_->setVisible(false);
    babyClosedEyes_->setVisible(false);
    for (Sprite* s : {motherEyePicture5_, motherEyePicture6_, motherBlink_, babyBlink_}) s->setScale(1, 1);
}

// Each character blinks for half a second every 2 or 3 s (drawn once per build).
void ph1_SpaView::startIdleBlink() {
    // The lowest random bit adds 0 or 1, giving a pause of 2 or 3 s.
    const float motherPause = static_cast<float>(2 + (random32() & 1));
    const float babyPause = static_cast<float>(2 + (random32() & 1));
    auto blink = [](float pause) {
        return RepeatForever::create(Sequence::create(Show::create(), DelayTime::create(kBlinkShown), Hide::create(),
                                                      DelayTime::create(pause)));
    };
    // The mirror image of blink: these pictures hide while the blink picture shows. Sharing the
    // same pause keeps the loops in step; with different pauses the open and closed eyes would
    // overlap.
    auto openEyes = [](float pause) {
        return RepeatForever::create(Sequence::create(Hide::create(), DelayTime::create(kBlinkShown), Show::create(),
                                                      DelayTime::create(pause)));
    };
    motherBlink_->runAction(blink(motherPause));
    motherEyePicture5_->runAction(openEyes(motherPause));
    motherEyePicture6_->runAction(openEyes(motherPause));
    babyBlink_->runAction(blink(babyPause));
}

// ---------------------------------------------------------------- [SECTION] touches

Vec2 ph1_SpaView::readTouch(const std::vector<Touch*>& touches) {
    // The first finger alone counts. With no touch the last position is kept, which pickOffered
    // and takeShower also read from location_.
    if (!touches.empty() && touches.front()) location_ = convertToNodeSpace(touches.front()->getLocation());
    return location_;
}

// location_ must be fresh, so onTouchesBegan calls readTouch before it tries the rows.
bool ph1_SpaView::pickOffered(int offerStep, int itemNumber) {
    if (step_ != offerStep || pickLock_) return false;
    return item(itemNumber)->boundingBox().containsPoint(location_);
}

// The step machine. Odd steps offer an item, the even step after it has its
// tool in hand; one row per offer says what picking, moving and lifting do,
// and where its finished work leads (the step after). The treatment's order
// is that last column: purple mask, shower, towel, pink mask, shower, towel,
// the zoom in with the cleaner, tweezers, the zoom out with the blue mask,
// eye masks, shower, towel, the end.
const ph1_SpaView::Step ph1_SpaView::kSteps[] = {
    {1, kPurpleItem, true, StepHint::Slide, &ph1_SpaView::takeBrush, &ph1_SpaView::brushMove,
     &ph1_SpaView::putBrushBack, {3, 3, 3}},
    {3, kShowerItem, true, StepHint::Slide, &ph1_SpaView::takeShower, &ph1_SpaView::showerFollow,
     &ph1_SpaView::putShowerBack, {5, 5, 5}},
    {5, kTowelItem, true, StepHint::Slide, &ph1_SpaView::takeTowel, &ph1_SpaView::towelMove,
     &ph1_SpaView::putTowelBack, {7, 9, kLastStep}},
    {7, kPinkItem, true, StepHint::Slide, &ph1_SpaView::takeBrush, &ph1_SpaView::brushMove,
     &ph1_SpaView::putBrushBack, {3, 3, 3}},
    {9, kCleanerItem, true, StepHint::PimpleRounds, &ph1_SpaView::takeCleaner, &ph1_SpaView::cleanerMove,
     &ph1_SpaView::putCleanerBack, {11, 11, 11}},
    {11, kTweezerItem, true, StepHint::BrowRounds, &ph1_SpaView::takeTweezers, &ph1_SpaView::tweezerMove,
     &ph1_SpaView::putTweezersBack, {13, 13, 13}},
    {13, kBlueItem, true, StepHint::Slide, &ph1_SpaView::takeBrush, &ph1_SpaView::brushMove,
     &ph1_SpaView::putBrushBack, {15, 15, 15}},
    // The eye masks are no tool in hand: picking them starts their show (16,
    // touches off).
    {15, kEyeMaskItem, false, StepHint::None, &ph1_SpaView::startEyeMasks, nullptr, nullptr, {3, 3, 3}},
};

std::span<const ph1_SpaView::Step> ph1_SpaView::steps() { return kSteps; }

// Works because no item appears in two rows. The towel, used three times, has one row with three
// different next steps.
const ph1_SpaView::Step& ph1_SpaView::stepOf(int item) {
    for (const Step& s : kSteps)
        if (s.item == item) return s;
    return kSteps[0];  // every shelf item has its row
}

int ph1_SpaView::nextStep(int item) const {
    // The rinse count is 1 to 3 once the first shower is done.
    const int rinse = rinseCount_ < 1 ? 0 : rinseCount_ > 3 ? 2 : rinseCount_ - 1;
    // The towel's row shows the use: rinse count 1 gives index 0 and step 7, count 2 gives step 9,
    // count 3 gives kLastStep. Before the first rinse index 0 is taken too, so the purple mask
    // leads to 3. update raises the count before it asks for the step after the shower.
    return stepOf(item).next[static_cast<size_t>(rinse)];
}

const ph1_SpaView::Step* ph1_SpaView::stepInHand(int step) {
    // Step 2 finds the row that offers at 1. An odd step finds nothing, and neither does 16,
    // because the eye masks' row has no tool in hand; moves and lifts are then ignored.
    for (const Step& s : kSteps)
        if (s.toolInHand && s.offer + 1 == step) return &s;
    return nullptr;
}

void ph1_SpaView::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(touches);
    for (const Step& s : kSteps) {
        // A row passes only if its offer equals step_, so at most one can match. The return below
        // ends the search before the changed step_ is compared with later rows.
        if (!pickOffered(s.offer, s.item)) continue;
        if (s.toolInHand) {
            pickTool(s);
        } else {
            traceControl("step", std::to_string(s.offer));
            // The eye masks skip pickTool and with it the pick lock, the hints, the squash and the
            // tap sound.
            step_ = s.offer + 1;
            (this->*s.pick)();
        }
        return;
    }
}

void ph1_SpaView::pickTool(const Step& s) {
    traceControl("step", std::to_string(s.offer));
    pickLock_ = 1;
    scheduleOnce(&ph1_SpaView::manage_tool_touch, kPickLockTime);
    hideHint();
    switch (s.hint) {
    case StepHint::PimpleRounds:
        // A parked pimple is skipped, so after a release and a new pick the rings appear just at
        // those still on the face. Ring and pimple share the same index.
        for (int i = 0; i < kPimpleCount; ++i)
            if (!isParked(pimples_[static_cast<size_t>(i)]->getPosition()) && roundHints_[static_cast<size_t>(i)])
                roundHints_[static_cast<size_t>(i)]->RoundHint(kPimples[static_cast<size_t>(i)].target, 0.1f);
        break;
    case StepHint::BrowRounds:
        if (roundHints_[0]) roundHints_[0]->RoundHint(kLeftBrowHint, 0.1f);
        if (roundHints_[1]) roundHints_[1]->RoundHint(kRightBrowHint, 0.1f);
        break;
    case StepHint::Slide:
        if (hint_)
            hint_->OneWayHintAnimation(0.1f, kSlideHintFrom.x, kSlideHintFrom.y, kSlideHintTo.x, kSlideHintTo.y, -1,
                                       1);
        break;
    case StepHint::None: break;
    }
    squashItem(s.item);
    audio().playEffect("tap button.mp3");
    // Has to come before the pick call: takeBrush asks maskInHand, which finds the mask through
    // the even step. With the odd step it would get -1 and use that as an index.
    step_ = s.offer + 1;
    (this->*s.pick)();
}

// The brush appears at its shelf place and jumps to the finger with the first brushMove.
void ph1_SpaView::takeBrush() {
    brushes_[static_cast<size_t>(maskInHand())]->setScale(1);
    closeEye();
}

void ph1_SpaView::takeShower() {
    // changeOpacity fades nothing while this is 0. Picking the shower starts no rinsing yet; the
    // timer for that is armed by the first move, in showerFollow.
    showerOn_ = 1;
    shower_->setScale(1);
    closeEye();
    // Starts the spray afresh, since putShowerBack and update both stop it.
    spray_->resetSystem();
    reorderChild(shower_, kZToolInUse);
    reorderChild(spray_, kZToolInUse);
    shower_->setPosition(location_ + kShowerOffset);
    spray_->setPosition(location_ + kSprayOffset);
}

void ph1_SpaView::takeTowel() { towel_->setScale(1); }

void ph1_SpaView::takeCleaner() { cleaner_->setScale(1); }

void ph1_SpaView::takeTweezers() {
    tweezerBack_->setScale(1);
    tweezerUp_->setScale(1);
}

void ph1_SpaView::onTouchesMoved(const std::vector<Touch*>& touches) {
    const Step* inHand = stepInHand(step_);
    // This also protects the call below: the eye masks' row has a null move, but stepInHand does
    // not return it.
    if (touches.empty() || !inHand) return;
    const Vec2 t = readTouch(touches);
    // Hidden before the move, because a move can finish the job, and completeMask and
    // completeTowel show the controls again. The other way round they would stay hidden.
    setControlsShown(false);
    (this->*inHand->move)(t);
}

void ph1_SpaView::onTouchesEnded(const std::vector<Touch*>& touches) {
    readTouch(touches);
    // Ends the stroke. Without it the next one would erase a straight line from where the finger
    // was lifted to where it comes down.
    paintPoint_ = previousPaintPoint_ = kParked;
    setControlsShown(true);
    // Runs for every tool. A finger lifted before the start delay is over cancels the rinse, and
    // the next move waits the full delay again.
    stopShowerInput();
    releaseTool();
    log("ccp(POSX*%2.0f,POSY*%2.0f)", location_.x, location_.y);
}

// A cancelled touch (the system took it) puts the tool back like a lift.
void ph1_SpaView::onTouchesCancelled(const std::vector<Touch*>& touches) { onTouchesEnded(touches); }

// The tool in hand goes back to its shelf and its item is offered again.
// Progress already made stays.
void ph1_SpaView::releaseTool() {
    // After a finished job step_ is already an odd one, or the last, so nothing is found here and
    // the tool that was put away stays away.
    if (const Step* inHand = stepInHand(step_)) {
        (this->*inHand->lift)();
        // Set after the lift, because putBrushBack still needs the even step to learn which mask
        // is in hand.
        step_ = inHand->offer;
    }
}

// Undoes what a drag did: the z-order raised by the move, the position and the scale. At scale 0
// just the item's picture remains on the shelf.
void ph1_SpaView::putBack(Sprite* tool, int number) {
    reorderChild(tool, kZTool);
    tool->setPosition(kShelfItems[static_cast<size_t>(number - 1)].position);
    tool->setScale(0);
}

void ph1_SpaView::putBrushBack() {
    const int m = maskInHand();
    const int number = kMasks[static_cast<size_t>(m)].item;
    // The stamp is parked, but the erased snapshot and the count of hidden markers are left alone,
    // so the next stroke goes on from there.
    eraseStamp_->setPosition(kParked);
    hideHint();
    blinkHintAt(number, 0.1f);
    openEye();
    putBack(brushes_[static_cast<size_t>(m)], number);
    offerItem(number);
}

void ph1_SpaView::putShowerBack() {
    hideHint();
    blinkHintAt(kShowerItem, 0.1f);
    // Cleared here as well as in update: one ends a pause in the rinsing, the other a finished
    // rinse.
    showerOn_ = 0;
    openEye();
    putBack(shower_, kShowerItem);
    spray_->stopSystem();
    offerItem(kShowerItem);
}

// No openEye here, since takeTowel does not close the eyes. The hit box may stay where it was, as
// towelMove moves it before testing the drops.
void ph1_SpaView::putTowelBack() {
    hideHint();
    blinkHintAt(kTowelItem, 0.1f);
    putBack(towel_, kTowelItem);
    offerItem(kTowelItem);
}

void ph1_SpaView::putCleanerBack() {
    // Takes away the rings that pickTool put on the remaining pimples; the next pick draws them
    // again.
    hideRoundHints(1, 6);
    cleaner_->setPosition(kParked);
    hideHint();
    blinkHintAt(kCleanerItem, 1.0f);
    putBack(cleaner_, kCleanerItem);
    offerItem(kCleanerItem);
}

void ph1_SpaView::putTweezersBack() {
    hideRoundHints(1, 2);
    tweezerBack_->setPosition(kParked);
    tweezerUp_->setPosition(kParked);
    hideHint();
    blinkHintAt(kTweezerItem, 1.0f);
    // The two halves are separate sprites and have to be put back together, or one would stay in
    // view.
    putBack(tweezerBack_, kTweezerItem);
    putBack(tweezerUp_, kTweezerItem);
    offerItem(kTweezerItem);
}

// ---------------------------------------------------------------- [SECTION] leaving

void ph1_SpaView::Mth_next(Node*) { goToNextActivity(nextItem_, nextMenu_); }

void ph1_SpaView::Mth_prev(Node*) { goToPreviousActivity(prevItem_, prevMenu_); }

Node* ph1_SpaView::previousButtonMenu() { return prevMenu_; }

// Pairs with restoreAfterCapture: capture_ holds on to what was hidden, so restoring needs no
// list. A new control that should not appear in the picture has to be added here.
void ph1_SpaView::hideForCapture() { capture_.hide({leftShelf_, rightShelf_, nextMenu_, prevMenu_, hint_}); }

void ph1_SpaView::restoreAfterCapture() { capture_.restore(); }
