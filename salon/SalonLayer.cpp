// The salon scene's frame: init, the touch handlers, the hint and the next
// button. The shelf is in SalonShelf.cpp, the tools in SalonTools.cpp, the
// faces in SalonFace.cpp.
//
// Index of this file:
// [SECTION] init    scenery, shelf, followers, strands, the start sequence
// [SECTION] touch   began / moved / ended, the tool dispatch, release and comments
// [SECTION] hint    the salon's own hint hand
// [SECTION] next    the next button, the settings panel's share picture
#include "salon/SalonLayer.h"

#include <cmath>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "common/SettingPanal.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "salon/SalonShelf.h"

namespace {

// Scene z-orders.
constexpr int kCharacterZ = 1;
constexpr int kEyelinerZ = -1;
constexpr int kBubbleAndDropZ = 6008;
constexpr int kShelfPanelZ = 6009;
constexpr int kShowerZ = 6009;
constexpr int kSprayZ = 6008;
constexpr int kFollowerZ = 6010;
constexpr int kHintZ = 6011;
constexpr int kArrowZ = 6012;
constexpr int kSparkleZ = 10000;
constexpr int kProbeZ = -1000;
constexpr int kLegacyButtonsZ = 30;

// Each batch starts with room for this many bubbles or drops.
constexpr size_t kBatchRoom = 500;
// Where the touch probe rests at the start.
constexpr eng::Vec2 kProbeStart{650.0f, 100.0f};
// init's blower pass from far above the head: only the drawing order it leaves stays.
constexpr eng::Vec2 kOpeningBlowerPoint{283.0f, 1003.0f};
// The eyes glance towards the finger by this share of its distance from the centre.
constexpr float kEyeFollow = 0.012f;
constexpr eng::Vec2 kScreenCentre{512.0f, 384.0f};

// The sound each tool plays on its first applied move of a drag (it loops, except the razor's).
struct ToolSound {
    const char* file;
    bool loop;
};
// Indexed by tool number, so the rows must keep the order of the tool constants. Tools count from
// 1, which leaves row 0 as a filler; that row and the colour row are the two extra places.
constexpr std::array<ToolSound, kToolCount + 2> kToolSounds = {{
    {nullptr, false},
    {"shampoo rub.mp3", true},        // shampoo
    {"towel.mp3", true},              // towel
    {"shower.mp3", true},             // shower
    {"hair restoration.mp3", true},   // hair grow
    {"comb.mp3", true},               // comb
    {"blower.mp3", true},             // blower
    {"scissor cut.mp3", true},        // scissors
    {"hair trimmer.mp3", true},       // trimmer
    {"hair straightener.mp3", true},  // straightener
    {"hair design machine sound.mp3", true},  // curler
    {"hair design machine sound.mp3", true},  // roll curler
    {"razer.mp3", false},             // razor
    {"spray.mp3", true},              // colour (index kToolCount + 1)
}};
constexpr int kColourSound = kToolCount + 1;

// The comments a release after tool use may bring: one in three, one of eleven files.
constexpr unsigned kCommentOdds = 3;
constexpr unsigned kCommentFiles = 11;

// The legacy buttons, placed as a menu at the screen centre placed its items.
struct LegacyButton {
    const char* file;
    float x, y;  // offsets from the screen centre, in POSX / POSY units
};
constexpr LegacyButton kLegacyButtons[] = {
    {"homeBtn.png", 320, 420}, {"reloadBtn.png", 320, 420}, {"soundBtn.png", 320, 420},
    {"mapBtn.png", -320, 420}, {"take_a_picture.png", 100000, 100000},
};

}  // namespace

// ---------------------------------------------------------------- [SECTION] init

bool SalonLayer::initSalon(const SalonCharacter& who) {
    who_ = &who;
    // The salon posts its screen hit itself, as the last step of init.
    if (!initActivity(who.scene, true)) return false;
    POSX = My_ScreenSize.width / 768.0f;
    POSY = My_ScreenSize.height / 1024.0f;

    scheduleOnce(&SalonLayer::Start_Sound, 1.0f);
    page_ = 1;
    bubbleTag_ = kFirstBubbleTag;
    dropTag_ = kFirstDropTag;
    toolSoundLatch_ = true;
    hintActive_ = true;

    shelfPanel_ = eng::Sprite::create("ph4_panel.png");
    shelfPanel_->setPosition(512, 45);
    addChild(shelfPanel_, kShelfPanelZ);

    buildCharacter();

    drops_ = eng::SpriteBatch::create("sprywater.png", kBatchRoom);
    addChild(drops_, kBubbleAndDropZ);
    bubbles_ = eng::SpriteBatch::create("ShampooBubble.png", kBatchRoom);
    addChild(bubbles_, kBubbleAndDropZ);

    buildShelf();
    buildFollowers();
    hair_.build(this, strandTable(who.hair));
    painter_.prepare(hair_, who.hairLook, std::vector<eng::Sprite*>(bottles_.begin() + 1, bottles_.end()), head_);

    // The start sequence.
    schedule(&SalonLayer::Random_Animation, 3.0f);
    ResetAllFlag();
    BlowerMethod(kOpeningBlowerPoint);
    active_[kShampoo] = true;
    pickUpAnimation(tools_[kShampoo], true);
    schedule(&SalonLayer::ShowHint, 6.0f);
    ShowHint();
    if (!kDumpSwitch) hair_.SetDefaultHait(strandTable(who.hair));

    buildLegacyButtons();
    buildNextButton();
    // The screen hit goes last, once the scene stands.
    GoogleAnalytics::post(this, who.scene);
    return true;
}

void SalonLayer::buildCharacter() {
    auto place = [this](const SalonPicture& p, int z = kCharacterZ) -> eng::Sprite* {
        if (!p.file) return nullptr;
        eng::Sprite* s = eng::Sprite::create(p.file);
        s->setPosition(p.position);
        addChild(s, z);
        return s;
    };
    place(who_->eyeWhite);
    eyeballs_[0] = place(who_->eyeballs[0]);
    eyeballs_[1] = place(who_->eyeballs[1]);
    head_ = place(who_->body);
    if (eng::Sprite* face = place(who_->face)) head_ = face;
    eyebrows_ = place(who_->eyebrows);
    mouth_ = place(who_->mouth);
    for (int i = 0; i < who_->eyelidCount; ++i) eyelids_[i] = place(who_->eyelids[i]);
    for (int i = 0; i < who_->eyelinerCount; ++i) place(who_->eyeliners[i], kEyelinerZ);
}

void SalonLayer::buildShelf() {
    nextArrow_ = eng::Sprite::create("Left_Arrow.png");
    nextArrow_->setFlippedX(true);
    nextArrow_->setPosition(who_->nextArrow);
    addChild(nextArrow_, kArrowZ);
    previousArrow_ = eng::Sprite::create("Left_Arrow.png");
    previousArrow_->setPosition(who_->previousArrow);
    previousArrow_->setVisible(false);
    addChild(previousArrow_, kArrowZ);

    for (int n = 1; n <= kToolCount; ++n) {
        const ShelfTool& t = kShelfTools[n];
        tools_[n] = eng::Sprite::create(t.picture);
        // Tools of every page are created now at their raised place, but only those of page 1 are
        // shown, in step with page_ = 1.
        tools_[n]->setPosition(t.home + eng::Vec2(0, kShelfLift));
        tools_[n]->setVisible(t.page == 1);
        addChild(tools_[n], kShelfItemZ);
    }

    hintHand_ = eng::Sprite::create("Indication_Hand.png");
    hintHand_->setPosition(who_->hintStart);
    hintHand_->setScale(0.7f);
    hintHand_->setRotation(20);
    hintHand_->setVisible(false);
    addChild(hintHand_, kHintZ);

    // Each bottle is a tinted sprite with a grayscale overlay at the same spot, so the two must
    // move and hide together. The parking places repeat after six: n = 7 would stand where n = 1
    // does.
    for (int n = 1; n <= kBottleCount; ++n) {
        // parked in one row until the first ResetAllFlag stands them in their places
        const eng::Vec2 parked(kBottleParkX[(n - 1) % 6], kBottleParkY);
        bottles_[n] = eng::Sprite::create("Hairsaloon_color_bottle.png");
        bottles_[n]->setColor(kBottleTints[n]);
        overlays_[n] = eng::Sprite::create("color_bottle_grayscale02.png");
        for (eng::Sprite* s : {bottles_[n], overlays_[n]}) {
            s->setPosition(parked);
            s->setVisible(false);
            addChild(s, kShelfItemZ);
        }
    }
}

// Creates the sprites and emitters that go with the finger. Apart from the probe they wait at
// kOffScreen, still visible, and release() sends them back there after a drag, so position alone
// decides whether they are seen.
void SalonLayer::buildFollowers() {
    probe_ = eng::Sprite::create("Black_Dot.png");
    probe_->setPosition(kProbeStart);
    addChild(probe_, kProbeZ);
    shampooHand_ = eng::Sprite::create("ShampooHand.png");
    shampooHand_->setPosition(kOffScreen);
    addChild(shampooHand_, kFollowerZ);
    towel_ = eng::Sprite::create("Towel_On_Face.png");
    towel_->setPosition(kOffScreen);
    addChild(towel_, kFollowerZ);
    shower_ = eng::Sprite::create("Moving_Shower.png");
    // Held near the top of its picture, so setting the position places the shower's upper end and
    // the rest hangs below.
    shower_->setAnchorPoint(eng::Vec2(0.5f, 0.95f));
    shower_->setPosition(kOffScreen);
    addChild(shower_, kShowerZ);
    eng::log("step1 completed");

    spray_ = eng::ParticleSystem::create("shower_view1_particle1.plist");
    spray_->setPosition(kOffScreen);
    spray_->setRotation(-20);
    // Sizes follow the average layout factor, which the fixed design size keeps at 1.
    const float layout = (My_ScreenSize.width / 1024.0f + My_ScreenSize.height / 768.0f) / 2.0f;
    eng::ParticleConfig& c = spray_->config();
    c.startSize *= layout;
    c.startSizeVariance *= layout;
    // A negative finish size is left as it is; only real sizes follow the layout.
    if (c.finishSize >= 0) c.finishSize *= layout;
    c.finishSizeVariance *= layout;
    addChild(spray_, kSprayZ);
    eng::log("step1_1 completed");
    blowerAir_ = eng::ParticleSystem::create("drier.plist");
    blowerAir_->setPosition(kOffScreen);
    addChild(blowerAir_, kFollowerZ);
    eng::log("step1_2 completed");
    sparkle_ = eng::ParticleSystem::create("magic.plist");
    sparkle_->setPosition(kOffScreen);
    addChild(sparkle_, kSparkleZ);
}

void SalonLayer::buildLegacyButtons() {
    // Once buttons of an older screen; they do nothing, so they are plain
    // pictures that take no touch away from the next button or the panel.
    for (const LegacyButton& b : kLegacyButtons) {
        eng::Sprite* s = eng::Sprite::create(b.file);
        s->setScale(POSX, POSY);
        // On a layer of 1024 by 768, POSX is 1.333 and POSY 0.75, so "homeBtn.png" lands near
        // (939, 699).
        s->setPosition(kScreenCentre + eng::Vec2(b.x * POSX, b.y * POSY));
        addChild(s, kLegacyButtonsZ);
    }
}

void SalonLayer::buildNextButton() {
    // nextMenu_ is null until this method has run, the last step of initSalon, which is why the
    // show and hide methods test it.
    nextItem_ = eng::MenuItemImage::create("btn_next.png", "", [this](eng::Node*) { Mth_next(); });
    nextItem_->setScale(1.0f);
    nextMenu_ = eng::Menu::create(nextItem_, nullptr);
    nextMenu_->setPosition(979.0f - 64.0f, 710.0f);
    nextMenu_->setScaleX(0.85f);
    addChild(nextMenu_, who_->nextMenuZ);
}

void SalonLayer::Start_Sound(float) { eng::audio().playEffect("TIME TO VISIT THE SALON.mp3"); }

void SalonLayer::visit(eng::Renderer& r, const eng::AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const eng::AffineTransform world = parentToWorld * nodeToParentTransform();
    sortAllChildren();
    const std::vector<eng::Node*>& children = getChildren();
    bool backEdges = false, frontEdges = false;
    bool ownDrawn = false;
    for (eng::Node* child : children) {
        if (!ownDrawn && child->getLocalZOrder() >= 0) {
            draw(r, world);
            ownDrawn = true;
        }
        switch (painter_.partOf(child)) {
            case HairPainter::Part::BackStrand:
                if (!backEdges) painter_.drawBackEdges(r, world), backEdges = true;
                painter_.drawStrand(r, world, static_cast<eng::Sprite*>(child));
                break;
            case HairPainter::Part::FrontStrand:
                if (!frontEdges) painter_.drawMassAndFrontEdges(r, world), frontEdges = true;
                painter_.drawStrand(r, world, static_cast<eng::Sprite*>(child));
                break;
            case HairPainter::Part::Bottle: painter_.drawBottle(r, world, static_cast<eng::Sprite*>(child)); break;
            case HairPainter::Part::Head:
                child->visit(r, world);
                painter_.drawFringe(r, world);
                break;
            case HairPainter::Part::Other: child->visit(r, world); break;
        }
    }
    if (!ownDrawn) draw(r, world);
}

// ---------------------------------------------------------------- [SECTION] touch

eng::Vec2 SalonLayer::layerPoint(const std::vector<eng::Touch*>& touches) const {
    // Without a usable touch the last accepted point stands in, so callers get a position in any
    // case.
    return touches.empty() || !touches.front() ? last_ : convertToNodeSpace(touches.front()->getLocation());
}

void SalonLayer::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    if (who_->stillWhileTouched) unschedule(&SalonLayer::Random_Animation);
    const eng::Vec2 p = layerPoint(touches);
    // The first move of a drag is measured from where the finger landed, not from the end of the
    // previous drag.
    start_ = last_ = p;
    if (active_[kBlower]) blowerStart();
    if (active_[kComb]) probe_->setPosition(p);
}

// Applies whichever tools are active at the new point. Each tool method is followed by applied(),
// which marks the drag as used and starts the sound, so a new tool needs both calls.
void SalonLayer::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    const eng::Vec2 p = layerPoint(touches);
    if (who_->hidePanelOnEveryMove) hidePanelAndNext();
    // last_ changes only when a move is accepted, so a slow drag is not lost: its small steps add
    // up until the distance reaches kMinimumMove.
    if (last_.distance(p) < kMinimumMove) return;
    last_ = p;

    if (active_[kShampoo]) Shampoo_Method(p), applied(kShampoo);
    if (active_[kTowel]) Towel_Method(p), applied(kTowel);
    if (active_[kShower]) Shower_Method(p), applied(kShower);
    if (active_[kComb]) CombMethod(p), applied(kComb);
    // The eyes stay put while the blower is active, when the blowing look has the face.
    if (!active_[kBlower]) eyeFollow(p);
    if (active_[kBlower]) {
        blowerAir_->setPosition(p);
        // The air stream copies the angle of the second front strand, hence the count test. It is
        // read before BlowerMethod runs, so it shows the angle left by the move before.
        if (hair_.FrontHair.count() > 1) blowerAir_->setRotation(hair_.FrontHair.hair[1]->getRotation());
        BlowerMethod(p);
        applied(kBlower);
    }
    if (active_[kScissors]) SccisorMethod(p), applied(kScissors);
    if (active_[kTrimmer]) TrimmerMethod(p), applied(kTrimmer);
    if (active_[kHairGrow]) HairOilMethod(p), applied(kHairGrow);
    if (active_[kStraightener]) StraightMethod(p), applied(kStraightener);
    if (active_[kCurler]) CurlMethod(p), applied(kCurler);
    if (active_[kRollCurler]) SoftCurlMethod(p), applied(kRollCurler);
    if (colourActive_) ColorMethod(p), applied(kColourSound);
    if (active_[kRazor]) RazorMethod(p), applied(kRazor);

    if (toolInUse_) {
        hintActive_ = false;
        // The hint is over once a tool has been used. Its running sequence must stop first, or it
        // would go on moving and showing the hand after these lines.
        hintHand_->stopAllActions();
        hintHand_->setPosition(kOffScreen);
        hintHand_->setVisible(false);
    }
}

// The tool application step: the drag has used a tool, the mother's panel
// steps aside, and the first application of a drag starts the tool's sound.
void SalonLayer::applied(int toolNumber) {
    toolInUse_ = true;
    // The baby's panel was already hidden in onTouchesMoved, before the distance test.
    if (!who_->hidePanelOnEveryMove) hidePanelAndNext();
    if (toolSoundLatch_) {
        const ToolSound& s = kToolSounds[toolNumber];
        // Looping sounds go on until release() stops all effects.
        eng::audio().playEffect(s.file, s.loop);
        toolSoundLatch_ = false;
    }
}

void SalonLayer::eyeFollow(eng::Vec2 point) {
    for (int i = 0; i < 2; ++i) {
        if (!eyeballs_[i]) continue;
        eyeballs_[i]->stopAllActions();
        // Measured from the rest position, so repeated moves do not make the eyes drift. A finger
        // at (912, 384) is 400 right of the centre and shifts each eyeball by 4.8.
        eyeballs_[i]->setPosition(who_->eyeballs[i].position + (point - kScreenCentre) * kEyeFollow);
    }
}

void SalonLayer::onTouchesEnded(const std::vector<eng::Touch*>& touches) { touchEnded(touches, true); }

void SalonLayer::touchEnded(const std::vector<eng::Touch*>& touches, bool shelfTaps) {
    if (touches.empty()) return;
    const eng::Vec2 p = layerPoint(touches);
    if (who_->touchEndLogFirst) eng::log("ccp(%0.2f*POSX, %0.2f*POSY);", p.x, p.y);
    showPanelAndNext();
    for (int i = 0; i < 2; ++i)
        if (eyeballs_[i]) eyeballs_[i]->setPosition(who_->eyeballs[i].position);
    if (active_[kBlower]) blowingFaceEnd();
    if (who_->stillWhileTouched) schedule(&SalonLayer::Random_Animation, 4.0f);
    if (!who_->touchEndLogFirst) eng::log("ccp(%0.2f*POSX, %0.2f*POSY);", p.x, p.y);
    for (size_t i = 0; i < hair_.BackHair.count(); ++i) hair_.BackHair.hair[i]->stopAllActions();
    for (size_t i = 0; i < hair_.FrontHair.count(); ++i) hair_.FrontHair.hair[i]->stopAllActions();
    if (shelfTaps && shelfTap(p)) {
        // A shelf tap ends the touch without the release, so the latch is set
        // here: the mother's blower clears it as the finger lands, and the next
        // tool's first move must still start its sound.
        toolSoundLatch_ = true;
        return;
    }
    release();
}

void SalonLayer::release() {
    for (eng::Node* n : std::initializer_list<eng::Node*>{shampooHand_, towel_, shower_, spray_, blowerAir_, sparkle_})
        n->setPosition(kOffScreen);
    toolInUse_ = false;
    // The tool's loop ends before the comment; a comment still speaking is not cut.
    eng::audio().stopAllEffectsExceptVoices();
    probe_->setScale(1.0f);
    probe_->setPosition(kOffScreen);
    if (!toolSoundLatch_) {
        // A tool sound started during this touch: now and then a comment.
        if (eng::random32() % kCommentOdds == 1) {
            const unsigned n = eng::random32() % kCommentFiles + 1;
            // Both draws are made whatever is heard; the sound service says
            // nothing over a comment that is still speaking.
            eng::audio().playEffect("Vocal_Hair_Salon" + std::to_string(n) + ".mp3");
        }
    }
    toolSoundLatch_ = true;
}

void SalonLayer::showPanelAndNext() {
    if (SettingPanal* panel = settingPanel()) panel->showSettingPanal();
    if (nextMenu_) nextMenu_->setVisible(true);
}

void SalonLayer::hidePanelAndNext() {
    if (SettingPanal* panel = settingPanel()) panel->hideSettingPanal();
    if (nextMenu_) nextMenu_->setVisible(false);
}

// ---------------------------------------------------------------- [SECTION] hint

void SalonLayer::ShowHint(float) {
    // The timer keeps calling every 6 s; after the first tool use each call ends here.
    if (!hintActive_) return;
    // The sequence takes about 1.8 s, well inside the 6 s between calls, so two runs do not
    // overlap. The tiny first move puts the hand back at the start, since the run before left it
    // at hintEnd.
    hintHand_->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.001f, who_->hintStart), eng::Show::create(), eng::Blink::create(0.8f, 3),
        eng::CallFunc::create([this] { ParticleOnHint(); }), eng::MoveTo::create(1.0f, who_->hintEnd),
        eng::CallFunc::create([this] { ParticleOnHint(); }), eng::Hide::create(), nullptr));
}

void SalonLayer::ParticleOnHint() {
    eng::ParticleSystem* p = eng::ParticleSystem::create("TapPartical.plist");
    p->setPosition(hintHand_->getPosition() + eng::Vec2(0, 50));
    // A finished burst leaves the scene instead of piling up for the whole visit.
    p->setAutoRemoveOnFinish(true);
    addChild(p, kHintZ);
}

// ---------------------------------------------------------------- [SECTION] next

void SalonLayer::Mth_next() {
    hay_hair_sallon = 0;
    goToNextActivity(nextItem_, nextMenu_);
}

// Detaches the node from whatever parent it has, passing false where the bubble and drop versions
// pass true.
void SalonLayer::RemoveChildSeq(eng::Node* node) {
    if (node && node->getParent()) node->getParent()->removeChild(node, false);
}

void SalonLayer::RemoveChildBubble(eng::Node* node) {
    // The parent test skips a bubble that has already left the batch, or one that belongs
    // elsewhere.
    if (node && node->getParent() == bubbles_) bubbles_->removeChild(node, true);
}

void SalonLayer::RemoveChildDrop(eng::Node* node) {
    if (node && node->getParent() == drops_) drops_->removeChild(node, true);
}

void SalonLayer::hideForCapture() {
    capture_.hide({shelfPanel_, nextMenu_});
    // The page on show (all its items visible) goes, with the arrows that lead off it.
    for (int page = 1; page <= kPageCount; ++page) {
        bool shown = true;
        forEachShelfItem(page, [&](int n, bool bottle) {
            shown = shown && (bottle ? bottles_[n] : tools_[n])->isVisible();
        });
        if (!shown) continue;
        forEachShelfItem(page, [&](int n, bool bottle) {
            if (bottle)
                capture_.hide({bottles_[n], overlays_[n]});
            else
                capture_.hide(tools_[n]);
        });
        if (page < kPageCount) capture_.hide(nextArrow_);
        if (page > 1) capture_.hide(previousArrow_);
        break;
    }
}

void SalonLayer::restoreAfterCapture() { capture_.restore(); }
