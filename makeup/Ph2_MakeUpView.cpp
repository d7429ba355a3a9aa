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

// A copy of the item's colour that flies from the finger to its place.
struct Flight {
    const char* picture;  // "…_%d.png", with the colour
    Vec2 target;
};

// After a coloured tap: a burst on one of the two sparkle layers.
struct Sparkle {
    int layer;  // 1: the first sparkle layer, 2: the second (the baby's)
    Vec2 at;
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
         {{"ph2_use_item_1_%d.png", {600, 466}}},
         {{1, {600, 466}}}, Rule::B, "GREAT LIPS STICK .mp3"},
        {false, {79, 320}, {75, 376}, &var_eyeShadow, 0.5f,
         {{"ph2_use_item_2_%d.png", {606, 551}}},
         {{1, {606, 551}}}, Rule::A, "I LOVE THE EYE SHADOW .mp3"},
        {false, {79, 120}, {66, 168}, &var_faceBlush, 0.5f,
         {{"ph2_use_item_3_%d.png", {605, 485}}},
         {{1, {605, 485}}}, Rule::B, "LOVELY SHADE .mp3"},
        {true, {946, 553}, {952, 603}, &var_eyeBraow, 0.3f,
         {{"ph2_use_item_4_%d.png", {610, 570}}, {"ph2_use_item_babby_4_%d.png", {408, 455}}},
         {{1, {610, 570}}, {2, {408, 455}}}, Rule::A, "LOVELY COLOR .mp3"},
        {true, {946, 387}, {951, 448}, &var_eyeLance, 0.3f,
         {{"ph2_use_item_5_%d.png", {608, 551}}},
         {{1, {608, 551}}}, Rule::B, "MAKES ME LOOKS STUNNING .mp3"},
        {true, {946, 220}, {951, 269}, &var_eyeLiner, 0.3f,
         {{"ph2_use_item_6_%d.png", {608, 542}}},
         {{1, {608, 542}}}, Rule::B, "WOW I LOVE THE SHADE .mp3"},
        {true, {946, 57}, {955, 104}, &var_eyeBall, 0.3f,
         {{"ph2_use_item_7_%d.png", {557, 550}},
          {"ph2_use_item_7_%d.png", {653, 539}},
          {"ph2_use_item_7_%d.png", {371, 426}},
          {"ph2_use_item_7_%d.png", {442, 430}}},
         {{1, {605, 551}}, {2, {415, 419}}}, Rule::B, "MY EYES LOOKS LOVELY NOW .mp3"},
    }};
    return table;
}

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
    chair_ = placeSprite(this, "ph2_chair.png", {628, 174});
    buildMother();
    buildBaby();
    table_ = placeSprite(this, "ph2_table.png", {522, -7});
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
    if (hasBackHair) p.backHair = placeSprite(m, pictureFor("ph2_mummy_hair%d_2.png", ph3_mummy_hair), {606, 508});
    p.body = placeSprite(m, "ph2_m_body.png", {590, 241});
    p.eyeWhite = placeSprite(m, "ph2_m_Eye_white_bg.png", {608, 542});
    p.leftEye = placeSprite(m, pictureFor("ph2_use_item_7_%d.png", var_eyeBall), {557, 550});
    p.rightEye = placeSprite(m, pictureFor("ph2_use_item_7_%d.png", var_eyeBall), {653, 539});
    p.face = placeSprite(m, "ph2_m_face.png", {606, 551});
    p.eyebrows = placeSprite(m, pictureFor("ph2_use_item_4_%d.png", var_eyeBraow), {610, 570});
    p.lips = placeSprite(m, pictureFor("ph2_use_item_1_%d.png", var_lips), {600, 466});
    // Blush and eye shadow: 6 is none, kept as picture 1, hidden.
    p.blush = placeSprite(m, pictureFor("ph2_use_item_3_%d.png", var_faceBlush == 6 ? 1 : var_faceBlush), {605, 485});
    p.blush->setVisible(var_faceBlush != 6);
    p.eyeShadow =
        placeSprite(m, pictureFor("ph2_use_item_2_%d.png", var_eyeShadow == 6 ? 1 : var_eyeShadow), {606, 551});
    p.eyeShadow->setVisible(var_eyeShadow != 6);
    p.lashes = placeSprite(m, pictureFor("ph2_use_item_5_%d.png", var_eyeLance), {608, 551});
    p.liner = placeSprite(m, pictureFor("ph2_use_item_6_%d.png", var_eyeLiner), {608, 542});
    if (ph3_muumy_neckless <= 5)
        p.necklace = placeSprite(m, pictureFor("ph2_mummy_neck_%d.png", ph3_muumy_neckless), {590, 386});
    p.frontHair = placeSprite(m, pictureFor("ph2_mummy_hair%d_1.png", ph3_mummy_hair), {605, 503});
}

void Ph2_MakeUpView::buildBaby() {
    babyLayer_ = Layer::create();
    addChild(babyLayer_);
    Layer* b = babyLayer_;
    Baby& p = baby_;
    const bool hasBackHair = ph3_baby_hair == 1 || ph3_baby_hair == 3 || ph3_baby_hair == 4;
    if (hasBackHair) p.backHair = placeSprite(b, pictureFor("ph2_babby_hair%d_2.png", ph3_baby_hair), {390, 392});
    p.body = placeSprite(b, "ph2_b_body.png", {383, 180});
    p.eyeWhite = placeSprite(b, "ph2_b_white_bg.png", {408, 427});
    p.leftEye = placeSprite(b, pictureFor("ph2_use_item_babby_7_%d.png", var_eyeBall), {371, 426});
    p.rightEye = placeSprite(b, pictureFor("ph2_use_item_babby_7_%d.png", var_eyeBall), {442, 430});
    p.face = placeSprite(b, "ph2_b_face.png", {388, 452});
    p.lips = placeSprite(b, "ph2_b_lips.png", {415, 378});
    p.eyebrows = placeSprite(b, pictureFor("ph2_use_item_babby_4_%d.png", var_eyeBraow), {408, 455});
    p.leftLash = placeSprite(b, "ph2_b_Eyelash_left.png", {373, 429});
    p.rightLash = placeSprite(b, "ph2_b_Eyelash_right.png", {449, 433});
    p.leftLiner = placeSprite(b, "ph2_b_Eyeliner_left.png", {372, 426});
    p.rightLiner = placeSprite(b, "ph2_b_Eyeliner_right.png", {450, 430});
    p.dress = placeSprite(b, "ph2_b_dress_1.png", {383, 178});
    if (ph3_muumy_neckless <= 5)
        p.faceDesign = placeSprite(b, pictureFor("ph2_face_design_use_%d.png", ph3_muumy_neckless), {408, 390});
    p.frontHair = placeSprite(b, pictureFor("ph2_babby_hair%d_1.png", ph3_baby_hair), {392, 389});
}

void Ph2_MakeUpView::buildButtons() {
    nextButton_ = MenuItemImage::create("btn_next.png", "", [this](Node*) { Mth_next(); });
    nextMenu_ = Menu::create(nextButton_, nullptr);
    nextMenu_->setPosition(979 - 64, 710);
    nextMenu_->setScaleX(0.85f);
    addChild(nextMenu_, 100);
    buildPreviousButton(Vec2(172 - 104, 710));
}

void Ph2_MakeUpView::Start_Sound(float) { introVoice_ = audio().playEffect(kIntroVoice); }

void Ph2_MakeUpView::unsh_label_vocal(float) {
    if (introVoice_ == 0) return;
    audio().stopEffect(introVoice_);
    introVoice_ = 0;
}

void Ph2_MakeUpView::start_touch(float) { setTouchEnabled(true); }

// ---------------------------------------------------------------- [SECTION] tap

void Ph2_MakeUpView::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    location_ = convertToNodeSpace(touches.front()->getLocation());
    for (int i = 1; i <= kItems; ++i) {
        Sprite* preview = previews_[slot(i)];
        // Tested where the child sees it, also while the shelf still slides in.
        const Vec2 onShelf = preview->getParent()->convertToNodeSpace(touches.front()->getLocation());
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
        if (ParticleSetup* layer = s.layer == 1 ? sparkle1_ : sparkle2_) layer->ResetParticle(false, s.at, 0.5f);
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
    for (const Flight& f : d.flights) pictures.push_back({pictureFor(f.picture, colour), f.target});
    ShelfActivity::sendFlights(pictures, d.growTime, [this] { delay_action_apply(); });
}

void Ph2_MakeUpView::delay_action_apply() {
    for (const Worn& w : wornBy(currentItem_)) {
        w.sprite->setTexture(pictureFor(w.picture, appliedColour_));
        w.sprite->setVisible(true);
    }
}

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
