// Index of this file:
// [SECTION] items        the seven items: flights, worn pictures, sparkles, lines
// [SECTION] build        init: the shelves, the characters in the look, the arrows; timed starts
// [SECTION] tap          a touch on an item: its next colour, sparkles and line
// [SECTION] flights      the flying copies, and the pictures swapped when they land
// [SECTION] compliments  the spoken praise, at most once per 1.5 s
// [SECTION] completion   every item tapped once: confetti, the closing line
// [SECTION] leaving      next (previous, the eyes and the lift are the shelf frame's, common/ShelfActivity.h)
// [SECTION] share        the share picture

#include "makeup/Ph2_MakeUpView.h"

#include <cstdio>
#include <string>

#include "app/Globals.h"
#include "common/CharacterPose.h"
#include "common/Flights.h"
#include "common/HintAnimation.h"
#include "common/ParticleSetup.h"
#include "common/SettingPanal.h"
#include "common/SpritePlacement.h"
#include "engine/scene/ControlTrace.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// ---------------------------------------------------------------- [SECTION] items

// The places on the faces come from the chair's pose (common/ChairPose.csv):
// a flight and a sparkle name the part they land on.
struct PartName {
    const char* who;   // "mother" or "baby"
    const char* name;  // the part in the pose file
    const Vec2& at() const { return chairPose().at(who, name); }
};

// A copy of the item's colour that flies from the finger to its place.
struct Flight {
    const char* picture;  // "…_%d.png", with the colour
    PartName target;
};

// After a coloured tap: a burst on one of the two sparkle layers.
struct Sparkle {
    int layer;  // 1: the first sparkle layer, 2: the second (the baby's)
    PartName at;
};

// How a coloured tap picks its compliment: A gives the item's own line even
// odds, B one chance in four (see AppritiationSound_items).
enum class Rule { A, B };

struct ItemDef {
    bool rightShelf;
    Vec2 plate;    // the shelf plate under the item
    Vec2 preview;  // the preview and the plain icon on top of it
    int* look;     // the look variable the item sets
    float growTime;  // seconds a flight takes to grow to full size (it moves in Flights::kMoveTime)
    std::vector<Flight> flights;
    std::vector<Sparkle> sparkles;
    Rule rule;
    const char* line;  // the item's own compliment
};

const std::array<ItemDef, Ph2_MakeUpView::kItems>& items() {
    static const std::array<ItemDef, Ph2_MakeUpView::kItems> table = {{
        {false, {79, 523}, {72, 593}, &var_lips, 0.5f,
         {{"ph2_use_item_1_%d.png", {"mother", "lips"}}},
         {{1, {"mother", "lips"}}}, Rule::B, "GREAT LIPS STICK .mp3"},
        {false, {79, 320}, {75, 376}, &var_eyeShadow, 0.5f,
         {{"ph2_use_item_2_%d.png", {"mother", "eye_shadow"}}},
         {{1, {"mother", "eye_shadow"}}}, Rule::A, "I LOVE THE EYE SHADOW .mp3"},
        {false, {79, 120}, {66, 168}, &var_faceBlush, 0.5f,
         {{"ph2_use_item_3_%d.png", {"mother", "blush"}}},
         {{1, {"mother", "blush"}}}, Rule::B, "LOVELY SHADE .mp3"},
        {true, {946, 553}, {952, 603}, &var_eyeBraow, 0.3f,
         {{"ph2_use_item_4_%d.png", {"mother", "eyebrows"}}, {"ph2_use_item_babby_4_%d.png", {"baby", "eyebrows"}}},
         {{1, {"mother", "eyebrows"}}, {2, {"baby", "eyebrows"}}}, Rule::A, "LOVELY COLOR .mp3"},
        {true, {946, 387}, {951, 448}, &var_eyeLance, 0.3f,
         {{"ph2_use_item_5_%d.png", {"mother", "lashes"}}},
         {{1, {"mother", "lashes"}}}, Rule::B, "MAKES ME LOOKS STUNNING .mp3"},
        {true, {946, 220}, {951, 269}, &var_eyeLiner, 0.3f,
         {{"ph2_use_item_6_%d.png", {"mother", "liner"}}},
         {{1, {"mother", "liner"}}}, Rule::B, "WOW I LOVE THE SHADE .mp3"},
        // The baby's eyes get copies of the mother's eyeball picture.
        {true, {946, 57}, {955, 104}, &var_eyeBall, 0.3f,
         {{"ph2_use_item_7_%d.png", {"mother", "left_eye"}},
          {"ph2_use_item_7_%d.png", {"mother", "right_eye"}},
          {"ph2_use_item_7_%d.png", {"baby", "left_eye"}},
          {"ph2_use_item_7_%d.png", {"baby", "right_eye"}}},
         {{1, {"mother", "eye_sparkle"}}, {2, {"baby", "eye_sparkle"}}}, Rule::B, "MY EYES LOOKS LOVELY NOW .mp3"},
    }};
    return table;
}

// Items count from 1 and the index is not checked, so callers must pass 1 to kItems.
const ItemDef& itemDef(int item) { return items()[static_cast<size_t>(item - 1)]; }

// The general compliments (index = random mod 14).
constexpr const char* kCompliments[] = {
    "AMAZING .mp3",        "BEAUTIFUL .mp3",      "FANTASTIC .mp3",
    "GORGEOUS .mp3",       "GREAT .mp3",          "I LOOK SO DIFFERENT .mp3",
    "IT'S PERFECT .mp3",   "OH WOW WONDERFUL .mp3", "PERFECT .mp3",
    "SO STYLISH .mp3",     "SO UNIQUE .mp3",      "SUPERB .mp3",
    "THAT MATCHES MY DRESSS.mp3", "WONDERFUL .mp3",
};

constexpr const char* kIntroVoice = "TIME TO DO SOME MAKE UP NOW .mp3";
constexpr const char* kClosingVoice = "I LOOK SO DIFFERENT AFTER THE MAKE UP .mp3";
constexpr const char* kTapSound = "tap button.mp3";

// Seconds touches stay off after a tap on an item.
constexpr float kTapLock = 0.7f;
// The eyes follow the finger: eyeball = rest + (finger − kEyeReference) × kEyeFollow.
const Vec2 kEyeReference{512, 434};
constexpr float kEyeFollow = 0.0165f;

// The pose's part `name` of `who` in `layer`, its picture at look value `value`.
Sprite* put(Layer* layer, const char* who, const char* name, int value = 1) {
    return placeSprite(layer, chairPose().picture(who, name, value), chairPose().at(who, name));
}

// The pattern must hold exactly one %d, as it is used directly as the format string. A name of 96
// characters or more would be cut short.
std::string pictureFor(const char* pattern, int value) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}

std::string panelPicture(int item, int colour) {
    char name[48];
    std::snprintf(name, sizeof name, "ph2_panel_item_%d_%d.png", item, colour);
    return name;
}

}  // namespace

// Gives the colour that follows on the shelf. A removable item runs through 1 to 6 and wraps: 5
// gives 6, and 6 % 6 + 1 gives 1. The others follow kNext, where entry 0 is only a filler, and a
// colour outside 1 to 5 restarts the cycle.
int Ph2_MakeUpView::nextColour(int item, int colour) {
    if (isRemovable(item)) return colour % 6 + 1;
    // 5 → 2 → 3 → 4 → 1 → 5
    static constexpr int kNext[6] = {5, 5, 3, 4, 1, 2};
    return colour >= 1 && colour <= 5 ? kNext[colour] : firstColour(item);
}

// ---------------------------------------------------------------- [SECTION] build

bool Ph2_MakeUpView::init() {
    if (!initShelfActivity(SceneId::MakeUp, kItems)) return false;
    for (int i = 1; i <= kItems; ++i) counters_[slot(i)] = firstColour(i);

    for (ParticleSetup** slot : {&sparkle1_, &sparkle2_, &fullBurst_}) {
        *slot = ParticleSetup::create();
        if (*slot) addChild(*slot, 10000);
    }
    hint_ = HintAnimation::create();
    if (hint_) {
        addChild(hint_, 10000);
        hint_->BlinkHint(Vec2(150, 590), 1);
    }
    raisePanel();

    scheduleOnce(&Ph2_MakeUpView::Start_Sound, 1.0f);

    buildShelves();
    chair_ = placeSprite(this, "ph2_chair.png", chairPose().at("prop", "chair"));
    buildMother();
    buildBaby();
    table_ = placeSprite(this, "ph2_table.png", chairPose().at("prop", "table"));
    restEyes(kEyeReference, kEyeFollow, {mother_.leftEye, mother_.rightEye, baby_.leftEye, baby_.rightEye});
    buildButtons();

    scheduleUpdate();
    return true;
}

void Ph2_MakeUpView::buildShelves() {
    ShelfActivity::buildShelves(-200.0f, 200.0f);
    for (int i = 1; i <= kItems; ++i) {
        const ItemDef& d = itemDef(i);
        Layer* shelf = d.rightShelf ? rightShelf_ : leftShelf_;
        Sprite* plate = placeSprite(shelf, "ph2_panel.png", d.plate);
        if (d.rightShelf) plate->setScale(-1.0f, 1.0f);
        // The preview waits, transparent, until the shelf moves past the first colour.
        Sprite* preview = Sprite::create(panelPicture(i, 2));
        preview->setPosition(d.preview);
        preview->setScale(0.9f, 1.0f);
        preview->setOpacity(0);
        shelf->addChild(preview, 10);
        Sprite* icon = Sprite::create(panelPicture(i, firstColour(i)));
        icon->setPosition(d.preview);
        shelf->addChild(icon, 10);
        plates_[slot(i)] = plate;
        previews_[slot(i)] = preview;
        icons_[slot(i)] = icon;
    }
}

void Ph2_MakeUpView::buildMother() {
    motherLayer_ = Layer::create();
    addChild(motherLayer_);
    Layer* m = motherLayer_;
    Mother& p = mother_;
    const bool hasBackHair = ph3_mummy_hair == 1 || ph3_mummy_hair == 4 || ph3_mummy_hair == 5;
    if (hasBackHair) p.backHair = put(m, "mother", "back_hair", ph3_mummy_hair);
    p.body = put(m, "mother", "body");
    p.eyeWhite = put(m, "mother", "eye_white");
    p.leftEye = put(m, "mother", "left_eye", var_eyeBall);
    p.rightEye = put(m, "mother", "right_eye", var_eyeBall);
    p.face = put(m, "mother", "face");
    p.eyebrows = put(m, "mother", "eyebrows", var_eyeBraow);
    p.lips = put(m, "mother", "lips", var_lips);
    // Blush and eye shadow: 6 is none, kept as picture 1, hidden.
    p.blush = put(m, "mother", "blush", var_faceBlush == 6 ? 1 : var_faceBlush);
    p.blush->setVisible(var_faceBlush != 6);
    p.eyeShadow = put(m, "mother", "eye_shadow", var_eyeShadow == 6 ? 1 : var_eyeShadow);
    p.eyeShadow->setVisible(var_eyeShadow != 6);
    p.lashes = put(m, "mother", "lashes", var_eyeLance);
    p.liner = put(m, "mother", "liner", var_eyeLiner);
    if (ph3_muumy_neckless <= 5)
        p.necklace = put(m, "mother", "necklace", ph3_muumy_neckless);
    p.frontHair = put(m, "mother", "front_hair", ph3_mummy_hair);
}

void Ph2_MakeUpView::buildBaby() {
    babyLayer_ = Layer::create();
    addChild(babyLayer_);
    Layer* b = babyLayer_;
    Baby& p = baby_;
    const bool hasBackHair = ph3_baby_hair == 1 || ph3_baby_hair == 3 || ph3_baby_hair == 4;
    if (hasBackHair) p.backHair = put(b, "baby", "back_hair", ph3_baby_hair);
    p.body = put(b, "baby", "body");
    p.eyeWhite = put(b, "baby", "eye_white");
    p.leftEye = put(b, "baby", "left_eye", var_eyeBall);
    p.rightEye = put(b, "baby", "right_eye", var_eyeBall);
    p.face = put(b, "baby", "face");
    p.lips = put(b, "baby", "lips");
    p.eyebrows = put(b, "baby", "eyebrows", var_eyeBraow);
    p.leftLash = put(b, "baby", "left_lash");
    p.rightLash = put(b, "baby", "right_lash");
    p.leftLiner = put(b, "baby", "left_liner");
    p.rightLiner = put(b, "baby", "right_liner");
    p.dress = put(b, "baby", "dress");
    if (ph3_muumy_neckless <= 5)
        p.faceDesign = put(b, "baby", "face_design", ph3_muumy_neckless);
    p.frontHair = put(b, "baby", "front_hair", ph3_baby_hair);
}

void Ph2_MakeUpView::buildButtons() {
    nextButton_ = MenuItemImage::create("btn_next.png", "", [this](Node*) { Mth_next(); });
    nextMenu_ = Menu::create(nextButton_, nullptr);
    nextMenu_->setPosition(979 - 64, 710);
    nextMenu_->setScaleX(0.85f);
    addChild(nextMenu_, 100);
    buildPreviousButton(Vec2(172 - 104, 710));
}

// Keeps the handle so that a compliment can cut the intro short.
void Ph2_MakeUpView::Start_Sound(float) { introVoice_ = audio().playEffect(kIntroVoice); }

// A handle of 0 means there is no intro to stop. Clearing it makes repeated calls harmless, which
// matters because AppritiationSound_items() has this run every frame.
void Ph2_MakeUpView::unsh_label_vocal(float) {
    if (introVoice_ == 0) return;
    audio().stopEffect(introVoice_);
    introVoice_ = 0;
}

void Ph2_MakeUpView::start_touch(float) { setTouchEnabled(true); }

// ---------------------------------------------------------------- [SECTION] tap

void Ph2_MakeUpView::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // Kept in this layer's space because flights are its children and start from this point; the
    // eye movement uses it too.
    location_ = convertToNodeSpace(touches.front()->getLocation());
    for (int i = 1; i <= kItems; ++i) {
        Sprite* preview = previews_[slot(i)];
        // Tested where the child sees it, also while the shelf still slides in.
        const Vec2 onShelf = preview->getParent()->convertToNodeSpace(touches.front()->getLocation());
        // The preview's box is the touch area even while the preview is transparent, so an item
        // can be tapped whichever picture shows.
        if (preview->boundingBox().containsPoint(onShelf)) {
            tapItem(i);
            return;  // the previews do not overlap
        }
    }
}

void Ph2_MakeUpView::tapItem(int item) {
    traceControl("shelf", std::to_string(item));
    const ItemDef& d = itemDef(item);
    Sprite* preview = previews_[slot(item)];
    Sprite* icon = icons_[slot(item)];
    preview->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f, 1.0f), ScaleTo::create(0.2f, 1.0f, 1.1f),
                                        ScaleTo::create(0.2f, 0.9f, 1.0f)));
    icon->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.1f),
                                     ScaleTo::create(0.1f, 1.0f, 1.0f)));

    if (hint_) hint_->HideHint();
    audio().playEffect(kTapSound);
    markUsed(item);
    setTouchEnabled(false);
    scheduleOnce(&Ph2_MakeUpView::start_touch, kTapLock);
    currentItem_ = item;

    const int colour = counters_[slot(item)];
    appliedColour_ = colour;
    const int next = nextColour(item, colour);
    counters_[slot(item)] = next;
    preview->setTexture(panelPicture(item, next));
    // Back at the start of the cycle the plain icon shows; otherwise the preview.
    const bool restarted = next == firstColour(item);
    preview->setOpacity(restarted ? 0 : 255);
    icon->setOpacity(restarted ? 255 : 0);

    *d.look = colour;

    if (colour == plainColour(item)) {
        if (isRemovable(item)) {
            // The colour comes off at once, with nothing flying.
            for (const Worn& w : wornBy(item)) w.sprite->setVisible(false);
            return;
        }
        sendFlights(item, colour);  // back to the plain look, quietly
        return;
    }
    for (const Sparkle& s : d.sparkles)
        if (ParticleSetup* layer = s.layer == 1 ? sparkle1_ : sparkle2_) layer->ResetParticle(false, s.at.at(), 0.5f);
    if (d.rule == Rule::A) {
        if (random32() & 1u)
            AppritiationSound_items();
        else
            AppritiationSound();
    } else {
        if ((random32() & 1u) == 0 || (random32() & 1u) == 0)
            AppritiationSound();
        else
            AppritiationSound_items();
    }
    sendFlights(item, colour);
}

// ---------------------------------------------------------------- [SECTION] flights

void Ph2_MakeUpView::sendFlights(int item, int colour) {
    const ItemDef& d = itemDef(item);
    std::vector<Flights::Picture> pictures;
    for (const Flight& f : d.flights) pictures.push_back({pictureFor(f.picture, colour), f.target.at()});
    ShelfActivity::sendFlights(pictures, d.growTime, [this] { delay_action_apply(); });
}

void Ph2_MakeUpView::delay_action_apply() {
    for (const Worn& w : wornBy(currentItem_)) {
        w.sprite->setTexture(pictureFor(w.picture, appliedColour_));
        w.sprite->setVisible(true);
    }
}

// Lists the sprites an item changes, each with its own picture pattern, since the baby's pictures
// differ from the mother's. It serves both putting a colour on and taking it off; an unknown item
// gives an empty list.
std::vector<Ph2_MakeUpView::Worn> Ph2_MakeUpView::wornBy(int item) const {
    switch (item) {
    case 1: return {{mother_.lips, "ph2_use_item_1_%d.png"}};
    case 2: return {{mother_.eyeShadow, "ph2_use_item_2_%d.png"}};
    case 3: return {{mother_.blush, "ph2_use_item_3_%d.png"}};
    case 4: return {{mother_.eyebrows, "ph2_use_item_4_%d.png"}, {baby_.eyebrows, "ph2_use_item_babby_4_%d.png"}};
    case 5: return {{mother_.lashes, "ph2_use_item_5_%d.png"}};
    case 6: return {{mother_.liner, "ph2_use_item_6_%d.png"}};
    case 7:
        return {{mother_.leftEye, "ph2_use_item_7_%d.png"},
                {mother_.rightEye, "ph2_use_item_7_%d.png"},
                {baby_.leftEye, "ph2_use_item_babby_7_%d.png"},
                {baby_.rightEye, "ph2_use_item_babby_7_%d.png"}};
    default: return {};
    }
}

// ---------------------------------------------------------------- [SECTION] compliments

void Ph2_MakeUpView::AppritiationSound() {
    scheduleOnce("unsh_label_vocal.once", [this](float dt) { unsh_label_vocal(dt); }, 0);
    const char* line = kCompliments[random32() % std::size(kCompliments)];
    if (!complimentGate_.pass()) return;
    audio().playEffect(line);
}

void Ph2_MakeUpView::AppritiationSound_items() {
    // From the first item line on, the intro voice stays silent.
    schedule(&Ph2_MakeUpView::unsh_label_vocal, 0);
    bool& played = itemLinePlayed_[slot(currentItem_)];
    if (played || !complimentGate_.pass()) return;
    played = true;
    audio().playEffect(itemDef(currentItem_).line);
}

// ---------------------------------------------------------------- [SECTION] completion

void Ph2_MakeUpView::update(float) {
    if (completed_ || !allUsed()) return;
    clearUsed();
    completed_ = true;
    scheduleOnce(&Ph2_MakeUpView::P2_Phase_complete, 0.5f);
}

void Ph2_MakeUpView::P2_Phase_complete(float) {
    nextButton_->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.4f, 0.9f), ScaleTo::create(0.4f, 1.0f))));
    if (ParticleSetup* confetti = fullBurst_) confetti->ResetParticle(true, Vec2(512, 384), 0.1f);
    scheduleOnce(&Ph2_MakeUpView::End_Sound, 0.3f);
}

void Ph2_MakeUpView::End_Sound(float) {
    closingVoice_ = audio().playEffect(kClosingVoice);
    complimentGate_.hold();
}

// ---------------------------------------------------------------- [SECTION] leaving

void Ph2_MakeUpView::Mth_next() { goToNextActivity(nextButton_, nextMenu_); }

// ---------------------------------------------------------------- [SECTION] share

void Ph2_MakeUpView::hideForCapture() { capture_.hide({leftShelf_, rightShelf_, nextMenu_, prevMenu_, hint_}); }
