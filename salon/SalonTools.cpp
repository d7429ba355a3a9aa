// The salon's tools: each method is one accepted finger move at `point`
// (layer space) and treats the front strands, then the back strands, in
// index order.
//
// Index of this file:
// [SECTION] wash    shampoo, shower, towel, and the bubbles and drops they leave
// [SECTION] cut     scissors, trimmer, razor and their falling pieces
// [SECTION] style   comb, blower, straightener, curlers, hair grow, colour
#include <charconv>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Sound.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "salon/SalonLayer.h"

namespace {

// Random durations of the bubbles' and drops' pulses: 0.3 to 0.6 s.
float pulseTime() { return 0.3f + 0.3f * static_cast<float>(eng::Random::instance().fraction()); }
// Uniform in [0, 1).
float unit() { return static_cast<float>(eng::random32()) / 4294967296.0f; }

// The shower never rises above this y.
constexpr float kShowerCeiling = 636.0f;
// The probe's offset from the finger and its scale while the shower runs.
constexpr eng::Vec2 kShowerProbeOffset{-70.0f, 51.0f};
constexpr eng::Vec2 kSprayOffset{-40.0f, 65.0f};
constexpr int kMovingShowerZ = 7009;
constexpr int kTowelZ = 6000;
// A strand this short (vertical scale) is short for the cutting tools.
constexpr float kShortStrand = 0.2f;
// What the trimmer leaves of a strand: a stub this wide and long.
constexpr float kStub = 0.04f;
// The razor's probe for stubs is this many times the dot.
constexpr float kRazorStubProbe = 3.0f;
// Blower: strands nearer than this (points) are drawn over farther ones.
constexpr float kBlowerReach = 1800.0f;
// Hair grow adds this much length per move, up to full length.
constexpr float kGrowStep = 0.1f;

float degrees(float radians) { return radians * 180.0f / eng::kPi; }

// The blower's log line ("%0.2f"), without printf: it writes one per front strand a move.
void logDistance(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::fixed, 2);
    eng::logLine(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] wash

void SalonLayer::createBubble(eng::Vec2 point) {
    if (bubbles_->getChildrenCount() >= kMaxBubbles) return;
    eng::Sprite* b = eng::Sprite::createWithTexture(bubbles_->getTexture());
    b->setPosition(point);
    b->setScale(0);
    bubbles_->addChild(b, 0, bubbleTag_++);
    const float d1 = pulseTime(), d2 = pulseTime();
    b->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(d1, 0.9f), eng::ScaleTo::create(d2, 0.7f), nullptr)));
}

void SalonLayer::createDrop(const HairSet& set, size_t i) {
    if (drops_->getChildrenCount() >= kMaxDrops) return;
    eng::Sprite* strand = set.hair[i];
    eng::Sprite* d = eng::Sprite::createWithTexture(drops_->getTexture());
    d->setPosition(set.positions[i].x, set.positions[i].y - unit() * strand->getContentSize().height);
    d->setScale(0);
    drops_->addChild(d, 0, dropTag_++);
    const float d1 = pulseTime(), d2 = pulseTime();
    d->runAction(eng::Sequence::create(eng::ScaleTo::create(d1, 0.9f), eng::ScaleTo::create(d2, unit()), nullptr));
}

void SalonLayer::Shampoo_Method(eng::Vec2 point) {
    shampooHand_->setPosition(point);
    if (point.x >= who_->bubbleLimit) return;
    // Back strands and the strands' visibility do not count: any front strand under the finger foams.
    for (size_t i = 0; i < hair_.FrontHair.count(); ++i) {
        if (strandHit(hair_.FrontHair.hair[i], point)) {
            createBubble(point);
            return;
        }
    }
}

void SalonLayer::Shower_Method(eng::Vec2 point) {
    shower_->setPosition(point.x, point.y + who_->showerOffset);
    probe_->setPosition(point + kShowerProbeOffset);
    probe_->setScale(2.0f);
    spray_->setPosition(shower_->getPosition() + kSprayOffset);
    reorderChild(shower_, kMovingShowerZ);
    if (point.y > kShowerCeiling) {
        shower_->setPositionY(kShowerCeiling);
        spray_->setPosition(shower_->getPosition() + kSprayOffset);
    }
    const eng::Rect probe = probe_->boundingBox();
    // Rinse: at most one bubble a move (children are in tag order).
    for (eng::Node* b : bubbles_->getChildren()) {
        if (b->boundingBox().intersectsRect(probe)) {
            RemoveChildBubble(b);
            break;
        }
    }
    // Wet: at most one front and one back strand a move.
    for (HairSet* set : hair_.sets()) {
        for (size_t i = 0; i < set->count(); ++i) {
            eng::Sprite* s = set->hair[i];
            if (!s->boundingBox().intersectsRect(probe) || !isIntact(s) || s->getRotation() == kWetRotation) continue;
            s->setRotation(kWetRotation);
            if (eng::random32() % 3 == 1) createDrop(*set, i);
            break;
        }
    }
    hair_.SetPreviousRotation();
}

// The comb's and the towel's turn: every touched intact strand points along
// the drag, measured from where the finger first touched, plus whatever it
// was turned since its rotation was last saved.
void SalonLayer::sweep(eng::Vec2 point) {
    const float a = degrees(std::atan2(point.x - start_.x, point.y - start_.y));
    bool saved = false;
    for (HairSet* set : hair_.sets()) {
        for (size_t i = 0; i < set->count(); ++i) {
            eng::Sprite* s = set->hair[i];
            if (!strandHit(s, point) || !isIntact(s)) continue;
            set->dragAngle[i] = a;
            s->setRotation(s->getRotation() + (a - set->previousRotation[i]));
            // Each turn is saved with SetPreviousRotation(); after the first full
            // save in a move only this strand has changed, so saving it alone is the same.
            if (saved) {
                hair_.savePreviousRotation(*set, i);
            } else {
                hair_.SetPreviousRotation();
                saved = true;
            }
        }
    }
}

void SalonLayer::Towel_Method(eng::Vec2 point) {
    towel_->setPosition(point);
    reorderChild(towel_, kTowelZ);
    sweep(point);
    const eng::Rect towel = towel_->boundingBox();
    for (eng::SpriteBatch* batch : {bubbles_, drops_}) {
        std::vector<eng::Node*> wiped;
        for (eng::Node* n : batch->getChildren())
            if (n->boundingBox().intersectsRect(towel)) wiped.push_back(n);
        for (eng::Node* n : wiped) batch == bubbles_ ? RemoveChildBubble(n) : RemoveChildDrop(n);
    }
}

// ---------------------------------------------------------------- [SECTION] cut

namespace {
// The cut length: where the strand would end right under the finger.
float cutLength(const eng::Sprite* s, eng::Vec2 root, eng::Vec2 point) {
    const float h = s->getContentSize().height;
    if (h <= 0) return s->getScaleY();  // no picture: nothing to cut by
    return std::trunc(root.distance(point)) / h;
}
bool halfTheTime() { return (eng::random32() & 1u) == 1u; }
}  // namespace

void SalonLayer::SccisorMethod(eng::Vec2 point) {
    probe_->setPosition(point);
    for (HairSet* set : hair_.sets()) {
        for (size_t i = 0; i < set->count(); ++i) {
            eng::Sprite* s = set->hair[i];
            if (!strandHit(s, point) || !s->isVisible() || s->getScaleY() <= kShortStrand) continue;
            const float L = cutLength(s, set->positions[i], point);
            if (s->getScaleY() > L) {
                if (halfTheTime()) ParticleGenerator(s, point, L);
                s->setScaleY(L);
            }
        }
    }
}

void SalonLayer::TrimmerMethod(eng::Vec2 point) {
    probe_->setPosition(point);
    for (HairSet* set : hair_.sets()) {
        for (size_t i = 0; i < set->count(); ++i) {
            eng::Sprite* s = set->hair[i];
            if (!strandHit(s, point) || !s->isVisible()) continue;
            const float L = cutLength(s, set->positions[i], point);
            if (s->getScaleY() > kShortStrand && s->getScaleY() > L) {
                if (halfTheTime()) ParticleGenerator(s, point, L);
                s->setScaleY(L);
            } else {
                s->setScale(kStub, kStub);
                ParticleGenerator(s, point, L);
            }
        }
    }
}

void SalonLayer::RazorMethod(eng::Vec2 point) {
    probe_->setPosition(point);
    for (HairSet* set : hair_.sets()) {
        for (size_t i = 0; i < set->count(); ++i) {
            eng::Sprite* s = set->hair[i];
            bool reached;
            if (s->getScaleX() < 1.0f) {
                // A stub is too small to find under a fingertip: a larger probe reaches it.
                probe_->setScale(kRazorStubProbe);
                reached = probe_->boundingBox().intersectsRect(s->boundingBox()) && s->isVisible();
                probe_->setScale(1.0f);
            } else {
                reached = strandHit(s, point) && s->isVisible();
            }
            if (!reached) continue;
            const float L = cutLength(s, set->positions[i], point);
            if (s->getScaleY() > kShortStrand && s->getScaleY() > L) {
                if (halfTheTime()) ParticleGenerator(s, point, L);
                s->setScaleY(L);
            } else {
                s->setVisible(false);
                ParticleGenerator(s, point, L);
            }
        }
    }
}

void SalonLayer::ParticleGenerator(eng::Sprite* strand, eng::Vec2 point, float length) {
    eng::Sprite* piece = eng::Sprite::create(strand->getFileName());
    piece->setPosition(point);
    piece->setScale(strand->getScaleX(), strand->getScaleY() - length);
    piece->setColor(strand->getColor());
    addChild(piece, strand->getLocalZOrder());
    const float r = static_cast<float>(eng::random32() % 360);
    piece->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::FadeOut::create(0.5f), eng::MoveTo::create(0.5f, point - eng::Vec2(0, 100)),
                           eng::RotateTo::create(0.5f, r), nullptr),
        eng::CallFuncN::create([this](eng::Node* n) { RemoveChildSeq(n); }), nullptr));
}

// ---------------------------------------------------------------- [SECTION] style

void SalonLayer::CombMethod(eng::Vec2 point) {
    probe_->setPosition(point);
    sweep(point);
}

void SalonLayer::BlowerMethod(eng::Vec2 point) {
    for (HairSet* set : hair_.sets()) {
        for (size_t i = 0; i < set->count(); ++i) {
            eng::Sprite* s = set->hair[i];
            const eng::Vec2 root = set->positions[i];
            if (isIntact(s)) {
                const eng::Vec2 d = point - root;
                const float theta = degrees(std::atan2(d.y, d.x));
                s->setRotation(changingAngleAccordingToCoordinateSystem(root, point, -theta));
            }
            if (!set->front) continue;
            // Strands nearer the blower are drawn over farther ones.
            const float v = kBlowerReach - root.distance(point);
            if (v >= 1.0f) {
                reorderChild(s, static_cast<int>(v));
                logDistance(v);
            }
        }
    }
}

void SalonLayer::blowerStart() {
    for (HairSet* set : hair_.sets()) {
        for (size_t i = 0; i < set->count(); ++i) {
            eng::Sprite* s = set->hair[i];
            if (s->getScaleX() <= kIntactMinWidth) continue;
            const float delay = 0.05f + 0.15f * static_cast<float>(eng::Random::instance().fraction());
            eng::Animation* a = eng::Animation::create(
                {strandPicture(set->straight[i]), flutterPicture(set->straight[i])}, delay);
            if (eng::Animate* an = eng::Animate::create(a)) s->runAction(eng::RepeatForever::create(an));
        }
    }
    blowingFaceStart();
    if (who_->blowerSoundAtTouchBegan && toolSoundLatch_) {
        eng::audio().playEffect("blower.mp3", true);
        toolSoundLatch_ = false;
    }
}

namespace {
template <class Fn>
void restyle(HairModel& hair, eng::Vec2 point, Fn&& fn) {
    for (HairSet* set : hair.sets())
        for (size_t i = 0; i < set->count(); ++i)
            if (strandHit(set->hair[i], point) && isIntact(set->hair[i])) fn(*set, i);
}
void setCurl(HairSet& set, size_t i, int state) {
    if (set.straight[i] == state && set.hair[i]->getFileName() == strandPicture(state)) return;
    set.straight[i] = state;
    set.hair[i]->setTexture(strandPicture(state));
}
}  // namespace

void SalonLayer::StraightMethod(eng::Vec2 point) {
    probe_->setPosition(point);
    restyle(hair_, point, [](HairSet& set, size_t i) { setCurl(set, i, kStraightHair); });
}

void SalonLayer::CurlMethod(eng::Vec2 point) {
    probe_->setPosition(point);
    restyle(hair_, point, [](HairSet& set, size_t i) { setCurl(set, i, kCurlHair); });
}

void SalonLayer::SoftCurlMethod(eng::Vec2 point) {
    probe_->setPosition(point);
    restyle(hair_, point, [](HairSet& set, size_t i) { setCurl(set, i, kSoftCurlHair); });
}

void SalonLayer::HairOilMethod(eng::Vec2 point) {
    sparkle_->setPosition(point);
    probe_->setPosition(point);
    const eng::Rect probe = probe_->boundingBox();
    for (HairSet* set : hair_.sets()) {
        for (size_t i = 0; i < set->count(); ++i) {
            eng::Sprite* s = set->hair[i];
            // Stubs and hidden strands are reached too: this is the tool that brings them back.
            if (!strandHit(s, point) && !probe.containsPoint(set->positions[i])) continue;
            if (s->getScaleY() >= 1.0f) continue;
            s->setScaleX(1.0f);
            s->setScaleY(s->getScaleY() + kGrowStep);
            s->setVisible(true);
        }
    }
}

void SalonLayer::ColorMethod(eng::Vec2 point) {
    for (HairSet* set : hair_.sets()) {
        for (size_t i = 0; i < set->count(); ++i) {
            eng::Sprite* s = set->hair[i];
            if (!strandHit(s, point) || !isIntact(s)) continue;
            s->setColor(colour_);
            eng::Sprite* speck = eng::Sprite::create("HairParticleImage.png");
            speck->setPosition(point);
            speck->setScale(1.0f);
            speck->setColor(s->getColor());
            addChild(speck, s->getLocalZOrder() + 1);
            speck->runAction(eng::Sequence::create(
                eng::FadeOut::create(0.15f), eng::CallFuncN::create([this](eng::Node* n) { RemoveChildSeq(n); }),
                nullptr));
        }
    }
}
