// The three face masks. The mask pictures already sit on the faces, under a
// full-screen snapshot of the unmasked characters; the brush erases the
// snapshot along its path, so the mask shows through where it went. Progress
// is counted with 41 invisible face markers under the brush's hit square;
// more than 31 hidden complete the mask.
//
// [SECTION] snapshot    taking it, replacing it for the next mask
// [SECTION] brushing    the stroke and the markers
// [SECTION] completion  a mask done, the voice, the shower offered
#include <cmath>

#include "app/Globals.h"
#include "common/HintAnimation.h"
#include "common/SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "spa/ph1_SpaView.h"

using namespace eng;
using namespace spa;

// ---------------------------------------------------------------- [SECTION] snapshot

void ph1_SpaView::newSnapshot() {
    if (snapshot_) snapshot_->removeFromParent();
    snapshot_ = RenderTexture::create(static_cast<int>(My_ScreenSize.width), static_cast<int>(My_ScreenSize.height));
    if (!snapshot_) return;
    snapshot_->setPosition(My_ScreenSize.width / 2, My_ScreenSize.height / 2);
    addChild(snapshot_, kZSnapshot);
}

// Clears the snapshot where an eye white lies (what was drawn before it, the
// back hair, would otherwise fill the face's eye holes): the live eyes show
// through there. The face drawn next keeps its skin around the holes.
void ph1_SpaView::cutOut(Sprite* eyeWhite) {
    const bool visible = eyeWhite->isVisible();
    const BlendFunc blend = eyeWhite->getBlendFunc();
    eyeWhite->setVisible(true);
    eyeWhite->setBlendFunc(BlendFunc{BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA});
    snapshot_->visit(eyeWhite);
    eyeWhite->setBlendFunc(blend);
    eyeWhite->setVisible(visible);
}

// Draws the faces without their eyes into the snapshot: the live eyes show
// through its holes, everything else it holds covers the live pictures
// (mask pieces included) until the brush erases it.
void ph1_SpaView::visitRenderTexture() {
    for (size_t i = 0; i < markers_.size(); ++i) markers_[i]->setPosition(kMarkerHomes[i]);
    Sprite* eyes[] = {motherParts_[kMEyeWhite], motherParts_[kMLeftEye], motherParts_[kMRightEye],
                      babyParts_[kBEyeWhite],   babyParts_[kBLeftEye],   babyParts_[kBRightEye]};
    for (Sprite* e : eyes) e->setVisible(false);
    if (snapshot_) {
        snapshot_->begin();
        for (MotherPart p : kMotherSnapshotOrder) {
            if (p == kMFace) cutOut(motherParts_[kMEyeWhite]);
            snapshot_->visit(motherParts_[p]);
        }
        for (Sprite* pimple : pimples_) snapshot_->visit(pimple);
        for (BabyPart p : kBabySnapshotOrder) {
            if (p == kBFace) cutOut(babyParts_[kBEyeWhite]);
            snapshot_->visit(babyParts_[p]);
        }
        for (Sprite* hair : hairs_) snapshot_->visit(hair);
        snapshot_->end();
        snapshot_->setVisible(true);
    }
    for (Sprite* e : eyes) e->setVisible(true);
}

// The next mask's pieces come onto the faces under a fresh snapshot.
void ph1_SpaView::offerNextMask(int mask) {
    newSnapshot();
    for (auto& side : maskPieces_[static_cast<size_t>(mask)])
        for (Sprite* piece : side) piece->setVisible(true);
    visitRenderTexture();
}

// ---------------------------------------------------------------- [SECTION] brushing

int ph1_SpaView::maskInHand() const {
    const Step* inHand = stepInHand(step_);
    if (!inHand) return -1;
    for (int m = 0; m < kMaskCount; ++m)
        if (kMasks[static_cast<size_t>(m)].item == inHand->item) return m;
    return -1;
}

void ph1_SpaView::playToolSound(const char* file, float guard) {
    if (toolSoundPlaying_) return;
    toolSoundPlaying_ = 1;
    toolSoundId_ = audio().playEffect(file);
    scheduleOnce(&ph1_SpaView::maskMoveSFX, guard);
}

void ph1_SpaView::stopToolSound() {
    unschedule(&ph1_SpaView::maskMoveSFX);
    audio().stopEffect(toolSoundId_);
    toolSoundPlaying_ = 0;
}

void ph1_SpaView::brushMove(const Vec2& touch) {
    const int m = maskInHand();
    const Mask& mask = kMasks[static_cast<size_t>(m)];
    Sprite* brush = brushes_[static_cast<size_t>(m)];
    reorderChild(brush, kZToolInUse);
    brush->setPosition(touch + kBrushOffset);

    // One stamp per point of distance since the last drawn point, so a fast
    // stroke leaves no gap; the first move of a stroke only starts it.
    paintPoint_ = touch + kPaintOffset;
    if (isParked(previousPaintPoint_)) {
        previousPaintPoint_ = paintPoint_;
    } else {
        const Vec2 from = previousPaintPoint_;
        const Vec2 path = paintPoint_ - from;
        const float d = std::sqrt(path.x * path.x + path.y * path.y);
        // Slower moves add up until the path is longer than a point.
        if (d > 1) {
            if (snapshot_) {
                snapshot_->begin();
                const int n = static_cast<int>(d);
                for (int i = 0; i < n; ++i) {
                    const float t = static_cast<float>(i) / d;
                    eraseStamp_->setPosition(from + path * t + kStampOffset);
                    eraseStamp_->setRotation(static_cast<float>(random32() % 360));
                    snapshot_->visit(eraseStamp_);
                }
                snapshot_->end();
            }
            previousPaintPoint_ = paintPoint_;
        }
    }

    const Rect hit(touch.x, touch.y + kBrushHitRise, kBrushHitSide, kBrushHitSide);
    for (int i = 0; i < mask.markersInPlay; ++i) {
        Sprite* marker = markers_[static_cast<size_t>(i)];
        if (!marker->boundingBox().intersectsRect(hit)) continue;
        hideHint();
        playToolSound(mask.rubSound, kRubSoundGuard);
        marker->setPosition(kParked);
        ++hiddenMarkers_;
        log("faceMaskHiddenCNT : %d", hiddenMarkers_);
        if (hiddenMarkers_ > kMaskCompleteAbove) {
            completeMask(m);
            return;
        }
    }
}

// ---------------------------------------------------------------- [SECTION] completion

namespace {
// Praise for the mask just finished, then the call to the shower.
struct MaskPraise {
    const char* line;
    float seconds;
};
constexpr MaskPraise kPraise[2][2] = {
    {{"THE MASK IS VERY NICE .mp3", 1.9f}, {"YOU LOOK WONDERFUL .mp3", 1.6f}},
    {{"LOVE THE FREGRENCE OF THE MASK .mp3", 2.1f}, {"GREAT FREGRENCE .mp3", 1.4f}},
};
constexpr MaskPraise kShowerTime{"SHOWER TIME .mp3", 1.3f};
}  // namespace

void ph1_SpaView::completeMask(int m) {
    const bool last = m == kMaskCount - 1;
    openEye();
    step_ = nextStep(kMasks[static_cast<size_t>(m)].item);
    maskNumber_ = m + 1;
    touchesOffFor(1.0f);
    hiddenMarkers_ = 0;
    // The whole mask shows at once.
    if (snapshot_) snapshot_->setPosition(kParked);
    eraseStamp_->setPosition(100000, 100000);
    if (!last) {
        const MaskPraise& praise = kPraise[m][random32() & 1];
        runAction(Sequence::create(DelayTime::create(0.5f), SoundAction::create(praise.seconds, praise.line),
                                   SoundAction::create(kShowerTime.seconds, kShowerTime.line)));
    }
    brushes_[static_cast<size_t>(m)]->setPosition(kParked);
    setItemUsed(kMasks[static_cast<size_t>(m)].item);
    const int next = last ? kEyeMaskItem : kShowerItem;
    offerItem(next);
    hideHint();
    blinkHintAt(next, last ? 1.0f : 0.5f);
    paintPoint_ = previousPaintPoint_ = kParked;
    for (size_t i = 0; i < markers_.size(); ++i) markers_[i]->setPosition(kMarkerHomes[i]);
    setControlsShown(true);
    celebrateBothFaces();
    stopToolSound();
    if (last) audio().playEffect("I LOVE THIS MASK .mp3");
}
