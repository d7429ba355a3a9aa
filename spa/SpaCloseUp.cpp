// The close-up (pimples and eyebrow hairs on the mother's face) and the eye
// masks with the clock.
//
// [SECTION] zoom       in and out; the front pictures move into the layers and back
// [SECTION] pimples    the cleaner
// [SECTION] eyebrows   the tweezers
// [SECTION] eye masks  the tap, the show, the hand-back to the shower
#include "app/Globals.h"
#include "common/HintAnimation.h"
#include "common/ParticleSetup.h"
#include "common/SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "spa/ph1_SpaView.h"

using namespace eng;
using namespace spa;

// ---------------------------------------------------------------- [SECTION] zoom

// While zoomed the pictures in front of the snapshot belong to the layers, so
// they grow with the faces; they are built anew (with new blink loops).
void ph1_SpaView::moveFrontPictures(bool intoLayers) {
    // The same removal serves both directions, since removeFromParent works whichever node holds
    // the picture.
    Sprite* front[] = {motherEyePicture5_, motherEyePicture6_, motherFrontHair_, babyFrontHair_, motherBlink_, babyBlink_};
    for (Sprite* s : front) {
        s->stopAllActions();
        s->removeFromParent();
    }
    buildFrontPictures(intoLayers);
}

void ph1_SpaView::ZoomIn_Char_Meth(float) {
    touchesOffFor(1.0f);
    offerItem(kCleanerItem);
    hideHint();
    blinkHintAt(kCleanerItem, 1.0f);
    step_ = nextStep(kTowelItem);
    moveFrontPictures(true);
    // The layers scale about the screen centre, their anchor.
    motherLayer_->runAction(ScaleTo::create(kZoomTime, kZoomScale));
    babyLayer_->runAction(ScaleTo::create(kZoomTime, kZoomScale));
    chair_->runAction(Spawn::create(MoveBy::create(kZoomTime, kChairZoomShift),
                                    ScaleTo::create(kZoomTime, kChairZoomScaleX, kChairZoomScaleY)));
}

void ph1_SpaView::ZoomOut_Char_Meth(float) {
    step_ = nextStep(kTweezerItem);
    offerItem(kBlueItem);
    hideHint();
    blinkHintAt(kBlueItem, 1.0f);
    touchesOffFor(1.2f);
    scheduleOnce(&ph1_SpaView::relese_obj_ZoomOutTime, 1.1f);
    motherLayer_->runAction(ScaleTo::create(kZoomTime, 1.0f));
    babyLayer_->runAction(ScaleTo::create(kZoomTime, 1.0f));
    chair_->runAction(Spawn::create(MoveBy::create(kZoomTime, -kChairZoomShift), ScaleTo::create(kZoomTime, 1.0f)));
}

// Runs once the layers are back at scale 1, so the pictures don't jump in size when they leave
// them.
void ph1_SpaView::relese_obj_ZoomOutTime(float) {
    moveFrontPictures(false);
    offerNextMask(2);
}

// ---------------------------------------------------------------- [SECTION] pimples

void ph1_SpaView::cleanerMove(const Vec2& touch) {
    reorderChild(cleaner_, kZToolInUse);
    cleaner_->setPosition(touch + kCleanerOffset);
    cleanerTip_->setPosition(touch + kCleanerTipOffset);

    bool allGone = true;
    for (Sprite* p : pimples_) allGone = allGone && isParked(p->getPosition());
    if (allGone) {
        // Done: the tweezers are next.
        step_ = nextStep(kCleanerItem);
        cleaner_->setPosition(kParked);
        cleaner_->setScale(0);
        cleanerTip_->setPosition(kParked);
        hideRoundHints(1, 6);
        touchesOffFor(1.0f);
        setItemUsed(kCleanerItem);
        offerItem(kTweezerItem);
        hideHint();
        blinkHintAt(kTweezerItem, 1.0f);
        setControlsShown(true);
        if (motherParticles_) motherParticles_->ResetParticle(false, kMotherCelebration, 0.1f);
        // The line of the last pimple gives way to this one.
        audio().stopEffect(voiceId_);
        voiceId_ = audio().playEffect("NO MORE PIMPLES .mp3");
        runAction(Sequence::create(DelayTime::create(1.6f),
                                   SoundAction::create(2.4f, "REMOVE THE UNWANTED HAIR CAREFULLY .mp3")));
        return;
    }

    const Rect tip = cleanerTip_->boundingBox();
    for (size_t i = 0; i < pimples_.size(); ++i) {
        Sprite* pimple = pimples_[i];
        const Vec2& target = kPimples[i].target;
        if (isParked(pimple->getPosition()) ||
            !tip.intersectsRect(Rect(target.x, target.y, kPimpleTargetSide, kPimpleTargetSide)))
            continue;
        audio().playEffect("pimple remove.mp3");
        ParticleSystem* puff = ParticleSystem::create("pimpleRemoverPartical.plist");
        puff->setPosition(target);
        addChild(puff, 10000);
        pimple->setPosition(kParked);
        if (roundHints_[i]) roundHints_[i]->HideRoundHint();
        // The mother says it hurts once a visit, on a random pimple.
        if ((random32() & 1) == 0 && !hurtLineSaid_) {
            hurtLineSaid_ = 1;
            audio().stopEffect(voiceId_);
            voiceId_ = audio().playEffect("AW IT HURTS .mp3");
        }
    }
}

// ---------------------------------------------------------------- [SECTION] eyebrows

void ph1_SpaView::tweezerMove(const Vec2& touch) {
    // The two tweezer pictures share one offset, so they stay aligned as one tool.
    for (Sprite* part : {tweezerBack_, tweezerUp_}) {
        reorderChild(part, kZToolInUse);
        part->setPosition(touch + kTweezerOffset);
    }
    tweezerTip_->setPosition(touch + kTweezerTipOffset);

    // Tells whether one brow is bare. From 0 it checks hairs 0-5, the left brow; from 6 it checks
    // hairs 6-11, the right one.
    auto browDone = [this](size_t from) {
        for (size_t i = from; i < from + kHairCount / 2; ++i)
            if (!isParked(hairs_[i]->getPosition())) return false;
        return true;
    };
    if (browDone(0) && browDone(kHairCount / 2)) {
        // Done: zoom out, then the blue mask. The step stays 12 until then.
        for (Sprite* part : {tweezerBack_, tweezerUp_}) {
            part->setPosition(kParked);
            part->setScale(0);
        }
        tweezerTip_->setPosition(kParked);
        hideRoundHints(1, 2);
        // The hairs stay parked, so another move would enter this branch again and repeat the
        // praise and the scheduling during the 0.5 s wait.
        setTouchEnabled(false);
        scheduleOnce(&ph1_SpaView::ZoomOut_Char_Meth, 0.5f);
        setItemUsed(kTweezerItem);
        setControlsShown(true);
        if (motherParticles_) motherParticles_->ResetParticle(false, kMotherCelebration, 0.1f);
        audio().playEffect("WELL DONE .mp3");
        return;
    }

    const Rect tip = tweezerTip_->boundingBox();
    for (size_t i = 0; i < hairs_.size(); ++i) {
        Sprite* hair = hairs_[i];
        const Vec2& target = kHairs[i].target;
        if (isParked(hair->getPosition()) ||
            !tip.intersectsRect(Rect(target.x, target.y, kHairTargetSide, kHairTargetSide)))
            continue;
        audio().playEffect("eyebrow hair pick.mp3");
        // A short tug. The angles are absolute, so plucks in quick succession can't add up to a
        // lasting tilt.
        tweezerBack_->runAction(Sequence::create(RotateTo::create(0.1f, -5), RotateTo::create(0.1f, 0)));
        // One particle system is moved and restarted for each hair, unlike the pimple puffs, which
        // are created anew.
        pluckSparkle_->setPosition(target);
        pluckSparkle_->resetSystem();
        hair->setScale(0);
        hair->setVisible(false);
        hair->setPosition(kParked);
        // Must follow the parking above, because browDone reads the hairs' positions. Each brow's
        // hint goes as soon as that brow is bare, even if the other isn't.
        if (browDone(0)) hideRoundHints(1, 1);
        if (browDone(kHairCount / 2)) hideRoundHints(2, 2);
    }
}

// ---------------------------------------------------------------- [SECTION] eye masks

// One tap: the eye masks and the clock fly in, the clock ticks, everything
// flies away; touches stay off until the shower is offered.
void ph1_SpaView::startEyeMasks() {
    pickLock_ = 1;
    scheduleOnce(&ph1_SpaView::manage_tool_touch, kPickLockTime);
    audio().playEffect("tap button.mp3");
    hideHint();
    squashItem(kEyeMaskItem);
    setItemUsed(kEyeMaskItem);
    setTouchEnabled(false);

    clockShortHand_->runAction(Sequence::create(DelayTime::create(1.5f), RotateBy::create(1.5f, 30)));
    clockLongHand_->runAction(Sequence::create(DelayTime::create(1.5f), RotateBy::create(1.5f, 360)));
    clockLongHand_->runAction(
        Sequence::create(DelayTime::create(1.5f), Repeat::create(SoundAction::create(0.75f, "Time clock.mp3"), 2)));
    auto flyAway = [] { return Spawn::create(MoveTo::create(1.0f, kOffStageTop), FadeTo::create(1.0f, 0)); };
    clock_->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(1.0f, kClockTarget),
                                       DelayTime::create(1.6f), flyAway()));
    auto eyeMaskShow = [&](const Vec2& target) {
        return Sequence::create(DelayTime::create(0.5f), MoveTo::create(1.0f, target),
                                SoundAction::create(0.25f, "eye mask put.mp3"), DelayTime::create(1.6f),
                                SoundAction::create(0.2f, "eye mask pick out.mp3"), flyAway());
    };
    motherEyeMask_->runAction(eyeMaskShow(kMotherEyeMaskTarget));
    babyEyeMask_->runAction(eyeMaskShow(kBabyEyeMaskTarget));
    scheduleOnce(&ph1_SpaView::finish_eyeMask, 4.1f);
    audio().playEffect("WAIT FOR SOMETIME .mp3");
}

void ph1_SpaView::finish_eyeMask(float) {
    scheduleOnce(&ph1_SpaView::start_touch, 1.5f);
    step_ = nextStep(kEyeMaskItem);
    offerItem(kShowerItem);
    hideHint();
    blinkHintAt(kShowerItem, 0.5f);
    celebrateBothFaces();
    audio().playEffect("CLEAN THE MASK .mp3");
}
