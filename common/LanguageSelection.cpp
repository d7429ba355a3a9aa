/*
 * Builds the language popup and handles the ways out of it. init() lays out a backdrop, a close
 * button and a scrolling list whose cell tags carry the language index. A tapped cell comes back
 * through the scroll view's callback, which stores the choice and replaces the scene with the main
 * one; a touch lifted over the close button just takes the popup off its screen.
 * LanguagePopupHolder opens the popup on a screen and closes it for the back key. All three
 * closings reset isopen_multi_lang and isMultiLanguagePopupOpen, which are globals shared with
 * other code.
 */
#include "common/LanguageSelection.h"

#include <string>

#include "app/Globals.h"
#include "app/LanguageIndex.h"
#include "app/SceneRouter.h"
#include "app/StoredKeys.h"
#include "bridge/demoClass.h"
#include "common/VEScrollView.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Sound.h"
#include "engine/scene/ControlTrace.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr const char* kPopupSound = "Other button.mp3";
constexpr const char* kChosenLanguageMark = "LanguageChosen.png";
}

LanguageSelection* LanguageSelection::create() { return eng::createAuto<LanguageSelection>(); }

LanguageSelection::~LanguageSelection() { forgetGlobals(); }

// The globals that name the open popup stop naming it once it is gone from its screen.
void LanguageSelection::forgetGlobals() {
    // Compared with this first, so an old popup being destroyed does not clear a global that
    // already names a newer one.
    if (lang == this) lang = nullptr;
    if (lang3 == this) lang3 = nullptr;
}

// The globals are cleared before the removal, because removeFromParent() may drop the last
// reference and destroy this object. Callers must not touch members afterwards. If something else
// still holds the popup, its destructor runs later, so the globals cannot wait for that.
void LanguageSelection::leave() {
    forgetGlobals();
    removeFromParent();
}

bool LanguageSelection::init() {
    if (!eng::Layer::init()) return false;
    demoClass::ZORQPromotion_HideMoreButton();
    setTouchEnabled(true);
    isMultiLanguagePopupOpen = true;

    backdrop_ = eng::Sprite::create("Complete_PopupBg.png");
    backdrop_->setPosition(512, 384);
    backdrop_->setScale(1.0f, 1.0f);
    addChild(backdrop_, 0, 1000);
    eng::Sprite* box = eng::Sprite::create("PopUp_Box.png");
    const eng::Size bs = backdrop_->getContentSize();
    box->setPosition(bs.width / 2, bs.height / 2);
    box->setRotation(90);
    backdrop_->addChild(box);

    close_ = eng::Sprite::create("PopUp_Close.png");
    close_->setScale(0.85f, 1.0f);
    close_->setPosition(850, 680);
    addChild(close_, 25, 1001);

    scrollView_ = VEScrollView::create();
    scrollView_->setPosition(512, 384);
    scrollView_->setViewSize(eng::Size(600, 768 - 200));
    scrollView_->setScrollType(VEScrollView::kVertical);
    scrollView_->setTapCallback(this, [this](eng::Node* cell) { scrollTouchHandler(cell); });

    const eng::PlistValue names = eng::loadPlistFile(eng::resourcePath(kLanguageNameTable));
    const eng::PlistValue& nameList = names["Name"];
    const eng::PlistValue& codeList = names["LanguageCode"];
    // A table that did not load at all is not reported here; this line is for one that loaded
    // without its two lists. Either way the rows are still built, as their number comes from
    // languageCount().
    if (!names.isNone() && (!nameList.isArray() || !codeList.isArray()))
        eng::log("%s: no \"Name\" or \"LanguageCode\" list", kLanguageNameTable);

    // One index ties everything together: the entry in both lists, the cell's tag, LanguageID and,
    // plus one, the flag's file. For i = 2 that is the third entry, FlagNo_3.png and LanguageID 2.
    // Reordering any one of them alone would show the wrong flag or name for a language.
    for (int i = 0; i < languageCount(); ++i) {
        eng::Sprite* cell = eng::Sprite::create("RoundBox.png");
        cell->setScale(1.0f, 1.0f);
        cell->setTag(kLanguageCellTag + i);
        cell->setColor(eng::Color3B{27, 181, 247});
        scrollView_->addCell(cell);

        const eng::Size cs = cell->getContentSize();
        eng::Sprite* flag = eng::Sprite::create("FlagNo_" + std::to_string(i + 1) + ".png");
        flag->setPosition(cs.width / 7.5f, cs.height / 2);
        flag->setScale(0.7f);
        cell->addChild(flag);

        const size_t at = static_cast<size_t>(i);
        eng::Label* code = eng::Label::create(codeList[at].asString(), "Arial Bold", 30);
        code->setPosition(cs.width / 3.8f, cs.height / 2);
        code->setColor(eng::Color3B{0, 0, 0});
        cell->addChild(code);
        eng::Label* name = eng::Label::create(nameList[at].asString(), "Arial", 30);
        name->setPosition(cs.width / 1.8f, cs.height / 2);
        name->setColor(eng::Color3B{0, 0, 0});
        cell->addChild(name);
        // The language in use carries a tick at the free right end of its row.
        if (i == LanguageID) {
            eng::Sprite* tick = eng::Sprite::create(kChosenLanguageMark);
            tick->setPosition(cs.width * 0.91f, cs.height / 2);
            cell->addChild(tick);
        }
    }
    addChild(scrollView_, 20);
    return true;
}

void LanguageSelection::scrollTouchHandler(eng::Node* cell) {
    if (!cell) return;
    // The trace counts from 1, like the flag files, while LanguageID counts from 0: the third row
    // is traced as "3" and stored as 2.
    eng::traceControl("language", std::to_string(cell->getTag() - kLanguageCellTag + 1));
    eng::log("scrollTouchHandler %d\n", cell->getTag());
    isopen_multi_lang = 0;
    eng::audio().playEffect(kPopupSound);
    // Set before the lines below, which save LanguageID and pass it to the bridge.
    LanguageID = cell->getTag() - kLanguageCellTag;
    isMultiLanguagePopupOpen = false;

    eng::Settings& s = eng::Settings::instance();
    s.setBool(kIsLocalAppLanguage, true);
    s.flush();
    s.setInt(kMyMultiLanguageID, LanguageID);
    s.flush();
    demoClass::My_LanguageCodeIs(LanguageID);

    // Whichever screen opened the popup, the main screen comes next.
    leave();
    // leave() may have destroyed this popup, so from here on only locals and globals are used. If
    // no main scene is made, the current scene stays, without the popup.
    if (eng::Scene* main = makeScene(SceneId::Main)) eng::Director::instance().replaceScene(main);
}

void LanguageSelection::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) location_ = convertToNodeSpace(touches.front()->getLocation());
}

void LanguageSelection::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) location_ = convertToNodeSpace(touches.front()->getLocation());
}

void LanguageSelection::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    location_ = convertToNodeSpace(touches.front()->getLocation());
    // location_ is in this layer's space, and so is the bounding box, since close_ is a direct
    // child. Only the point where the touch ends counts, so a finger that came down elsewhere and
    // lifts here also closes the popup.
    if (!close_->boundingBox().containsPoint(location_)) return;
    eng::traceControl("button", close_->getFileName());
    // Has to be tested before isopen_multi_lang is reset below, or the home-screen popup would
    // never be asked for.
    if (isopen_multi_lang == 1 && islevel == 0.0f) {
        eng::log("Popup open...");
        demoClass::ZORQPromotion_ShowHomeScreenPopup(true);
    }
    isopen_multi_lang = 0;
    eng::audio().playEffect(kPopupSound);
    demoClass::ZORQPromotion_ShowMoreButton();
    isMultiLanguagePopupOpen = false;
    leave();
}

void LanguagePopupHolder::open(eng::Node* screen, int z) {
    popup_ = LanguageSelection::create();
    slot_.set(popup_.get());
    if (popup_) screen->addChild(popup_.get(), z);
}

// Here the caller decides about the home-screen popup through homePopup, where the close button
// tests the globals instead.
void LanguagePopupHolder::closeByBackKey(eng::Node* screen, bool homePopup) {
    if (homePopup) demoClass::ZORQPromotion_ShowHomeScreenPopup(true);
    demoClass::ZORQPromotion_ShowMoreButton();
    // The popup may already have left through its close button; the parent check then skips a
    // second leave(), while the holder and the flags are still reset.
    if (popup_ && popup_->getParent() == screen) popup_->leave();
    popup_.reset();
    slot_.set(nullptr);
    isopen_multi_lang = 0;
    eng::log("isopen_multi_lang_main");
    isMultiLanguagePopupOpen = false;
}
