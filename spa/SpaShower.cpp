// Rinsing the masks off with the shower, drying the faces with the towel, and
// the end of the spa.
//
// [SECTION] shower    following the finger, the timers, the rinse tick
// [SECTION] rinse     the check in update: both faces rinsed
// [SECTION] drops     the falling loops
// [SECTION] towel     wiping, the three completions
// [SECTION] end       the phase-complete celebration
#include "app/Globals.h"
#include "common/HintAnimation.h"
#include "common/ParticleSetup.h"
#include "common/SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "spa/ph1_SpaView.h"

using namespace eng;
using namespace spa;

// ---------------------------------------------------------------- [SECTION] shower

void ph1_SpaView::showerFollow(const Vec2& touch) {
    reorderChild(shower_, kZToolInUse);
    reorderChild(spray_, kZToolInUse);
    shower_->setPosition(touch + kShowerOffset);
    spray_->setPosition(touch + kSprayOffset);
    if (!showerSoundArmed_) {
        showerSoundArmed_ = 1;
        scheduleOnce(&ph1_SpaView::showerMoveSFX, 0.1f);
    }
    for (size_t i = 0; i < kStreamOffsets.size(); ++i) streamBoxes_[i]->setPosition(touch + kStreamOffsets[i]);
    // Rinsing starts a second after the first move, then ticks while the finger is down.
    if (!showerTimerArmed_) {
        showerTimerArmed_ = 1;
        schedule(&ph1_SpaView::showerMove, kShowerStartDelay);
    }
}

void ph1_SpaView::showerMoveSFX(float) { showerSoundId_ = audio().playEffect("shower.mp3", true); }

void ph1_SpaView::showerMove(float) {
    showerTimerArmed_ = 0;
    schedule(&ph1_SpaView::changeOpacity, kRinseTick);
}

// Every touch end: the rinse timers and the shower's loop stop.
void ph1_SpaView::stopShowerInput() {
    showerTimerArmed_ = 0;
    unschedule(&ph1_SpaView::showerMove);
    unschedule(&ph1_SpaView::changeOpacity);
    audio().stopEffect(showerSoundId_);
    unschedule(&ph1_SpaView::showerMoveSFX);
    showerSoundArmed_ = 0;
}

// One rinse tick: every face marker under the water fades that character's
// pieces of the current mask; the first piece to fade out rinses the face.
void ph1_SpaView::changeOpacity(float) {
    if (maskNumber_ < 1 || maskNumber_ > kMaskCount) return;
    const auto& pieces = maskPieces_[static_cast<size_t>(maskNumber_ - 1)];
    for (int i = 0; i < kRinseMarkers; ++i) {
        if (!showerOn_) break;
        const Rect marker = markers_[static_cast<size_t>(i)]->boundingBox();
        bool wet = false;
        for (size_t b = 0; b < kStreamOffsets.size() && !wet; ++b)
            wet = marker.intersectsRect(streamBoxes_[b]->boundingBox());
        wet = wet || marker.intersectsRect(shower_->boundingBox());
        if (!wet) continue;
        hideHint();
        const bool mother = i < kMotherMarkers;
        uint8_t& rinsed = mother ? motherRinsed_ : babyRinsed_;
        for (Sprite* piece : pieces[mother ? 0 : 1]) {
            if (piece->getScaleX() != 0 && !rinsed) piece->setOpacity(static_cast<uint8_t>(piece->getOpacity() - kRinseFade));
            if (piece->getOpacity() <= kRinsedBelow && piece->getScaleX() != 0 && !rinsed) {
                rinsed = 1;
                piece->setOpacity(0);
                piece->setPosition(kParked);
                piece->setScale(0);
                // The purple and blue masks leave dirt A, the pink one dirt B.
                if (mother) motherParts_[maskNumber_ == 2 ? kMDirtB : kMDirtA]->setVisible(false);
            }
        }
    }
}

// ---------------------------------------------------------------- [SECTION] rinse

void ph1_SpaView::update(float) {
    if (!motherRinsed_ || !babyRinsed_) return;
    const int rinsed = rinseCount_;
    unschedule(&ph1_SpaView::changeOpacity);
    rinseCount_ = rinsed + 1;
    motherRinsed_ = babyRinsed_ = 0;
    showerOn_ = 0;
    for (size_t i = 0; i < kStreamOffsets.size(); ++i) streamBoxes_[i]->setPosition(kParked);
    openEye();
    shower_->setPosition(kParked);
    shower_->setScale(0);
    touchesOffFor(1.0f);
    setItemUsed(kShowerItem);
    offerItem(kTowelItem);
    hideHint();
    blinkHintAt(kTowelItem, rinsed == 0 ? 1.0f : 0.5f);
    step_ = nextStep(kShowerItem);
    for (size_t i = 0; i < markers_.size(); ++i) {
        markers_[i]->setPosition(kMarkerHomes[i]);
        drops_[i]->setPosition(kMarkerHomes[i]);
        drops_[i]->setVisible(true);
    }
    // The first time the drops keep the loops they got at build time.
    if (rinsed > 0) startDropLoops();
    setControlsShown(true);
    celebrateBothFaces();
    audio().stopEffect(showerSoundId_);
    unschedule(&ph1_SpaView::showerMoveSFX);
    showerSoundArmed_ = 0;
    if (rinsed < kMaskCount)
        for (ParticleSystem* s : maskSparkles_[static_cast<size_t>(rinsed)]) s->stopSystem();
    audio().playEffect((random32() & 1) ? "WELL DONE .mp3" : "VERY GOOD .mp3");
    spray_->stopSystem();
}

// ---------------------------------------------------------------- [SECTION] drops

// Each drop: after its own delay it shows at its place, slides down a little,
// vanishes, and again. The delay is drawn once per loop, 1.5 to 4.5 s.
void ph1_SpaView::startDropLoops() {
    for (size_t i = 0; i < drops_.size(); ++i) {
        Sprite* drop = drops_[i];
        drop->stopAllActions();
        const double r = static_cast<float>(random32());
        const float delay = static_cast<float>(kDropDelayMin + kDropDelaySpread * r / 4294967295.0);
        const Vec2 home = kMarkerHomes[i];
        drop->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(delay), Place::create(home), CallFuncN::create([](Node* n) { n->setOpacity(255); }),
            MoveBy::create(kDropFallTime, Vec2(0, -kDropFall)), CallFuncN::create([](Node* n) { n->setOpacity(0); }))));
    }
}

// ---------------------------------------------------------------- [SECTION] towel

void ph1_SpaView::towelMove(const Vec2& touch) {
    reorderChild(towel_, kZToolInUse);
    towel_->setPosition(touch + kTowelOffset);
    towelHitBox_->setPosition(touch + kTowelOffset);
    // The completion comes with the first move after the 40th drop.
    if (wipedDrops_ >= kDropsToWipe) {
        completeTowel();
        return;
    }
    const Rect hit = towelHitBox_->boundingBox();
    for (Sprite* drop : drops_) {
        // A drop in the transparent part of its loop is still there to wipe.
        if (!drop->isVisible() || !hit.intersectsRect(drop->boundingBox())) continue;
        hideHint();
        ++wipedDrops_;
        playToolSound("towel.mp3", kTowelSoundGuard);
        drop->stopAllActions();
        drop->setVisible(false);
    }
}

void ph1_SpaView::completeTowel() {
    towel_->setPosition(kParked);
    towel_->setScale(0);
    towelHitBox_->setPosition(kParked);
    setTouchEnabled(false);
    setItemUsed(kTowelItem);
    switch (rinseCount_) {
    case 1:
        scheduleOnce(&ph1_SpaView::start_touch, 1.0f);
        offerItem(kPinkItem);
        hideHint();
        blinkHintAt(kPinkItem, 0.5f);
        step_ = nextStep(kTowelItem);
        offerNextMask(1);
        audio().playEffect((random32() & 1) ? "IT'S VERY REFRESHING .mp3" : "SO REFRESHING .mp3");
        break;
    case 2: {
        scheduleOnce(&ph1_SpaView::ZoomIn_Char_Meth, 0.5f);
        FiniteTimeAction* refreshed = (random32() & 1) ? SoundAction::create(1.66f, "IT'S VERY REFRESHING .mp3")
                                                       : SoundAction::create(1.62f, "SO REFRESHING .mp3");
        runAction(Sequence::create(refreshed, SoundAction::create(1.85f, "TIME TO REMOVE THE PIMPLE .mp3")));
        break;
    }
    default:
        // The last towel: the spa is over; touches stay off (the arrows and
        // the panel are menus and keep working).
        step_ = nextStep(kTowelItem);
        scheduleOnce(&ph1_SpaView::P1_Phase_complete, 0.5f);
        break;
    }
    wipedDrops_ = 0;
    setControlsShown(true);
    celebrateBothFaces();
    toolSoundPlaying_ = 0;
    for (Sprite* drop : drops_) drop->setVisible(false);
}

// ---------------------------------------------------------------- [SECTION] end

void ph1_SpaView::P1_Phase_complete(float) {
    if (phaseParticles_) phaseParticles_->ResetParticle(true, Vec2(100, 100), 0.1f);
    runAction(Sequence::create(DelayTime::create(0.5f),
                               SoundAction::create(2.6f, "THIS SPA SESSION WAS VERY REFRESHING .mp3")));
    nextItem_->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.4f, 0.9f), ScaleTo::create(0.4f, 1.0f))));
}
