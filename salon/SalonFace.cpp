// [SECTION] face
// The salon character is alive: blinks, faces pulled at random, the
// blowing look while the blower is on.
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Sprite.h"
#include "salon/SalonLayer.h"

namespace {
// A blink is three frames, so it lasts 0.45 s.
constexpr float kBlinkFrame = 0.15f;
// The blowing look has two frames, so one round takes 0.1 s: ten flickers a second.
constexpr float kBlowFrame = 0.05f;
// How long an expression stays before the normal face comes back.
constexpr float kExpressionTime = 1.0f;
// Random_Animation draws a value modulo this; 0 to 2 pull a face, the rest blink.
constexpr unsigned kRandomFaceSpread = 10;

// Gives null when no animate action could be made, so callers test the result before running it.
// The loop has no end of its own: it runs until the sprite's actions are stopped.
eng::Action* loop(std::initializer_list<const char*> frames, float delay) {
    std::vector<std::string> files;
    for (const char* f : frames) files.emplace_back(f);
    eng::Animate* a = eng::Animate::create(eng::Animation::create(files, delay));
    return a ? eng::RepeatForever::create(a) : nullptr;
}
}  // namespace

// The frame list ends on the open lid, so a finished blink leaves the eye open. The mother's
// single lid sprite covers both eyes, hence the loop up to eyelidCount.
void SalonLayer::EyeAnimation() {
    for (int i = 0; i < who_->eyelidCount; ++i) {
        const EyelidFrames& f = who_->eyelidFrames[i];
        if (eng::Animate* a = eng::Animate::create(eng::Animation::create({f[0], f[1], f[0]}, kBlinkFrame)))
            eyelids_[i]->runAction(a);
    }
}

void SalonLayer::showExpression(const SalonFace& face) {
    eyebrows_->setTexture(face.eyebrows);
    mouth_->setTexture(face.mouth);
    // A new face cancels the earlier one's pending return.
    stopAllActions();
    // The wait runs on the layer, not on the face sprites, which is why stopping the layer's own
    // actions is enough to drop an earlier return.
    runAction(eng::Sequence::create(eng::DelayTime::create(kExpressionTime),
                                    eng::CallFunc::create([this] { Normal_Animation(); }), nullptr));
}

void SalonLayer::Happy_Animation() { showExpression(who_->happy); }
void SalonLayer::Angry_Animation() { showExpression(who_->angry); }
void SalonLayer::Sad_Animation() { showExpression(who_->sad); }

// Leaves the eyelids alone, and stops no frame loop: one still running on the mouth or eyebrows
// would replace these pictures at its next frame.
void SalonLayer::Normal_Animation() {
    eyebrows_->setTexture(who_->normal.eyebrows);
    mouth_->setTexture(who_->normal.mouth);
}

void SalonLayer::Random_Animation(float) {
    const unsigned r = eng::random32() % kRandomFaceSpread;
    // The size check keeps the index inside the table: a draw of 42 gives 2, the last entry, while
    // 47 gives 7, past the end, and blinks.
    const SalonExpression e = r < who_->randomFaces.size() ? who_->randomFaces[r] : SalonExpression::Blink;
    switch (e) {
        case SalonExpression::Happy: Happy_Animation(); break;
        case SalonExpression::Angry: Angry_Animation(); break;
        case SalonExpression::Sad: Sad_Animation(); break;
        case SalonExpression::Blink: EyeAnimation(); break;
    }
}

// Each sprite's actions are stopped before its loop starts, so a blink under way or an earlier
// loop never competes with it for the picture.
void SalonLayer::blowingFaceStart() {
    for (int i = 0; i < who_->eyelidCount; ++i) {
        eyelids_[i]->stopAllActions();
        if (eng::Action* a = loop({who_->eyelidFrames[i][2], who_->eyelidFrames[i][3]}, kBlowFrame))
            eyelids_[i]->runAction(a);
    }
    mouth_->stopAllActions();
    if (eng::Action* a = loop({who_->blowMouth[0], who_->blowMouth[1]}, kBlowFrame)) mouth_->runAction(a);
    eyebrows_->stopAllActions();
    if (eng::Action* a = loop({who_->blowEyebrows[0], who_->blowEyebrows[1]}, kBlowFrame)) eyebrows_->runAction(a);
}

void SalonLayer::blowingFaceEnd() {
    for (int i = 0; i < who_->eyelidCount; ++i) {
        eyelids_[i]->stopAllActions();
        // Set after the stop, since the loop may halt on either blowing frame; Normal_Animation
        // below restores only the eyebrows and mouth.
        eyelids_[i]->setTexture(who_->eyelidFrames[i][0]);
    }
    mouth_->stopAllActions();
    eyebrows_->stopAllActions();
    Normal_Animation();
    showPanelAndNext();
}
