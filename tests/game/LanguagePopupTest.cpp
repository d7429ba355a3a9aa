// The language popup: its list, choosing a language (stored, told to the
// host, the main screen next) and closing it.
#include <gtest/gtest.h>

#include <string>

#include "GameTestUtil.h"
#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "app/StoredKeys.h"
#include "common/LanguageSelection.h"
#include "common/VEScrollView.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "menus/MainScreen.h"
#include "menus/charcater_selection.h"
#include "menus/level_screen.h"

using gametest::GameTest;

// Fixture that opens the popup as a player does, by tapping the language button of a running
// screen. Either helper can hand back null when no popup came up, so the tests assert on the
// result before they use it.
class LanguagePopupTest : public GameTest {
protected:
    // Opens the popup from the main screen's language button.
    LanguageSelection* openFromMain() {
        // The main screen starts taking touches a little over 3 s after its start; with a shorter
        // run the tap would be ignored and lang would stay null.
        start(MainScreen::scene());
        run(3.3);
        tapNode(running<MainScreen>()->languageButton());
        run(0.5);
        return lang;
    }
    // Finds the popup by type among the children of the running layer instead of reading lang, so
    // the result also shows that the popup hangs directly on that layer.
    LanguageSelection* openFromLevels() {
        start(level_screen::scene());
        run(1.1);
        tapNode(running<level_screen>()->languageButton());
        frame();
        for (eng::Node* c : runningLayer()->getChildren())
            if (auto* p = dynamic_cast<LanguageSelection*>(c)) return p;
        return nullptr;
    }
    // i counts from 0 and equals the language index of the row. A row's children come in a fixed
    // order the tests rely on: flag, code, name and, for the language in use, the tick.
    eng::Node* cell(LanguageSelection* p, int i) { return p->getScrollView()->getAllCells().at(static_cast<size_t>(i)); }
};

TEST_F(LanguagePopupTest, ListsTheFiftyFiveLanguages) {
    LanguageSelection* p = openFromMain();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_EQ(p->getLocalZOrder(), 100);
    VEScrollView* v = p->getScrollView();
    // The middle of the 1024 x 768 screen.
    EXPECT_EQ(v->getPosition(), eng::Vec2(512, 384));
    EXPECT_EQ(v->getViewSize(), eng::Size(600, 568));
    EXPECT_EQ(v->getScrollType(), VEScrollView::kVertical);
    EXPECT_EQ(v->getLocalZOrder(), 20);
    EXPECT_EQ(p->getCloseButton()->getPosition(), eng::Vec2(850, 680));
    EXPECT_EQ(p->getCloseButton()->getTag(), 1001);
    ASSERT_EQ(v->getAllCells().size(), 55u);
    for (int i = 0; i < 55; ++i) {
        eng::Node* c = cell(p, i);
        // The tag carries the row's index above a base of 10000; choosing row 3 is logged with tag
        // 10003.
        EXPECT_EQ(c->getTag(), 10000 + i);
        EXPECT_EQ(c->getColor(), (eng::Color3B{27, 181, 247}));
        auto* flag = dynamic_cast<eng::Sprite*>(c->getChildren().at(0));
        ASSERT_NE(flag, nullptr);
        // Flag files count from 1 while rows count from 0: row 0 shows FlagNo_1.png and row 54
        // shows FlagNo_55.png.
        EXPECT_EQ(flag->getFileName(), "FlagNo_" + std::to_string(i + 1) + ".png");
        auto* code = dynamic_cast<eng::Label*>(c->getChildren().at(1));
        auto* name = dynamic_cast<eng::Label*>(c->getChildren().at(2));
        ASSERT_NE(code, nullptr);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(code->getFontName(), "Arial Bold");
        EXPECT_EQ(name->getFontName(), "Arial");
        EXPECT_EQ(code->getColor(), (eng::Color3B{0, 0, 0}));
    }
    // Cells run down from the top of the view, end to end.
    const float h = cell(p, 0)->getContentSize().height;
    // 284 is half the view height of 568, so the view's middle is the origin. With rows 100 high,
    // the first centre would lie at 284 - 50 = 234 and the last at 284 - 5400 - 50 = -5166.
    EXPECT_FLOAT_EQ(cell(p, 0)->getPositionY(), 284 - h / 2);
    EXPECT_FLOAT_EQ(cell(p, 54)->getPositionY(), 284 - 54 * h - h / 2);
}

// The row of the language in use carries a tick in the room the row leaves
// at its right end, clear of the name; no other row does.
TEST_F(LanguagePopupTest, TheLanguageInUseIsTicked) {
    // Both ends of the list, English (13) and one more row in between.
    for (int current : {0, 13, 25, 54}) {
        SCOPED_TRACE(current);
        // Set before the screen starts, because the popup picks the row to tick while it is being
        // built.
        LanguageID = current;
        isopen_multi_lang = 0;  // each round opens the popup on a new screen
        isMultiLanguagePopupOpen = false;
        LanguageSelection* p = openFromLevels();
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 55; ++i) {
            eng::Node* c = cell(p, i);
            const auto& kids = c->getChildren();
            if (i != current) {
                // Flag, code and name, with no fourth child.
                EXPECT_EQ(kids.size(), 3u) << "row " << i;
                continue;
            }
            // Has to stop the test on failure, since the tick is read from place 3 right after.
            ASSERT_EQ(kids.size(), 4u);
            auto* tick = dynamic_cast<eng::Sprite*>(kids.at(3));
            ASSERT_NE(tick, nullptr);
            EXPECT_EQ(tick->getFileName(), "LanguageChosen.png");
            // Both boxes are compared with each other and with the row's size, which works because
            // a child's box is given in its parent's coordinates.
            const eng::Rect mark = tick->boundingBox(), name = kids.at(2)->boundingBox();
            const eng::Size row = c->getContentSize();
            EXPECT_GT(mark.minX(), name.maxX()) << "the tick stays clear of the name";
            EXPECT_LE(mark.maxX(), row.width);
            EXPECT_GE(mark.minY(), 0);
            EXPECT_LE(mark.maxY(), row.height);
        }
    }
}

TEST_F(LanguagePopupTest, ChoosingStoresTheLanguageAndShowsTheMainScreen) {
    LanguageSelection* p = openFromMain();
    ASSERT_NE(p, nullptr);
    run(2.0);
    // Drops what opening the popup has traced, so that the counts below belong to the choice
    // alone.
    forget();
    // Cell 3 ("be"), touched in the middle with a drag shorter than 10 points.
    eng::Vec2 at = centreOf(cell(p, 3));
    down(at.x, at.y);
    frame();
    move(at.x, at.y + 6);
    frame();
    up(at.x, at.y + 6);
    frame();
    // The same index shows up in four places: the global, the stored setting, the tag in the log
    // (10003) and the text "3" sent to the host.
    EXPECT_EQ(LanguageID, 3);
    EXPECT_EQ(isopen_multi_lang, 0);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    eng::Settings& s = eng::Settings::instance();
    EXPECT_TRUE(s.getBool(kIsLocalAppLanguage));
    EXPECT_EQ(s.getInt(kMyMultiLanguageID), 3);
    EXPECT_EQ(count({"\"log\"", "scrollTouchHandler 10003"}), 1u);
    EXPECT_EQ(count({"\"host\"", "call_multilang", "\"3\""}), 1u);
    EXPECT_EQ(count({"\"sfx\"", "Other button.mp3"}), 1u);
    EXPECT_EQ(runningName(), "MainScreen");
    EXPECT_FALSE(inTransition());
    // The popup was opened from a main screen, so the running name alone would not show a change.
    // This event, counted since forget(), proves that a new main screen was started.
    EXPECT_EQ(count({"\"ev\":\"scene\"", "MainScreen"}), 1u);

    // Stored on disk: a fresh read of the file gives it back.
    s.setFilePath(s.filePath());
    EXPECT_EQ(s.getInt(kMyMultiLanguageID), 3);
}

TEST_F(LanguagePopupTest, ALongerDragOnlyScrolls) {
    LanguageSelection* p = openFromMain();
    ASSERT_NE(p, nullptr);
    run(2.0);
    eng::Vec2 at = centreOf(cell(p, 2));
    down(at.x, at.y);
    frame();
    // Each move is 6 points, less than the 10 that separate a tap from a drag, but the distance
    // from the start is 12 after the second move and 30 at the end. The total has to decide, or a
    // slow scroll would choose a language.
    for (int i = 1; i <= 5; ++i) {
        move(at.x, at.y + 6.0f * i);
        frame();
    }
    up(at.x, at.y + 30);
    frame();
    // Still the value from before the drag, not the touched row's 2.
    EXPECT_EQ(LanguageID, 13);
    EXPECT_EQ(lang, p);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    // Dragging upwards raises the content and brings lower rows into view.
    EXPECT_GT(p->getScrollView()->getContentOffset().y, 0);
}

TEST_F(LanguagePopupTest, ChoiceFromTheActivitySelectionLandsOnTheMainScreen) {
    LanguageSelection* p = openFromLevels();
    ASSERT_NE(p, nullptr);
    // The popup was opened away from the main screen, where islevel would be 0. The choice still
    // leads to the main screen, not back to the screen it came from.
    EXPECT_EQ(islevel, 1.0f);
    tapNode(cell(p, 0));
    EXPECT_EQ(runningName(), "MainScreen");
    EXPECT_EQ(LanguageID, 0);
}

TEST_F(LanguagePopupTest, ClosingResendsTheHomeFlagOnlyOnTheMainScreen) {
    LanguageSelection* p = openFromMain();
    ASSERT_NE(p, nullptr);
    forget();
    // Closing without a choice clears the pointer and both flags, so the popup can be opened again
    // below without resetting them by hand.
    tapNode(p->getCloseButton());
    EXPECT_EQ(lang, nullptr);
    EXPECT_EQ(isopen_multi_lang, 0);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(count({"\"log\"", "Popup open..."}), 1u);
    EXPECT_EQ(count({"\"host\"", "mainScreenTrue"}), 1u);
    EXPECT_EQ(count({"\"host\"", "showMore"}), 1u);
    EXPECT_EQ(runningName(), "MainScreen");

    p = openFromLevels();
    ASSERT_NE(p, nullptr);
    forget();
    tapNode(p->getCloseButton());
    // From this screen the close button still sends showMore, but neither the home flag nor the
    // log line that goes with it.
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(count({"Popup open..."}), 0u);
    EXPECT_EQ(count({"\"host\"", "mainScreenTrue"}), 0u);
    EXPECT_EQ(count({"\"host\"", "showMore"}), 1u);
    EXPECT_EQ(runningName(), "level_screen");
}

TEST_F(LanguagePopupTest, ScreenBelowIgnoresItsTouchesWhileOpen) {
    LanguageSelection* p = openFromLevels();
    ASSERT_NE(p, nullptr);
    level_screen* l = running<level_screen>();
    // Longer than the 1.1 s for which the arrows lock the screen, so the tap below is ignored
    // because of the popup and not because of a lock. If it got through, which_level would become
    // 2.
    run(1.2);
    tapNode(l->nextArrow());
    EXPECT_EQ(which_level, 1);
}

TEST_F(LanguagePopupTest, StoredChoiceWinsOnTheNextLaunch) {
    // With nothing stored yet, the first launch falls back on the device language, index 19 for
    // "fr".
    host_->language = "fr";
    {
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    EXPECT_EQ(LanguageID, 19);
    EXPECT_EQ(count({"\"host\"", "call_multilang", "\"19\""}), 1u);
    // The splash hands over to the main screen after half a second.
    run(0.6);
    ASSERT_EQ(runningName(), "MainScreen");
    run(3.3);
    tapNode(running<MainScreen>()->languageButton());
    run(2.1);
    ASSERT_NE(lang, nullptr);
    tapNode(cell(lang, 2));
    EXPECT_EQ(LanguageID, 2);

    // A new process: globals back to their load values, settings read again.
    eng::Director::instance().reset();
    // Without this LanguageID would still hold 2 from the choice, and the check after the second
    // launch would pass even if nothing had been stored.
    resetProcessGlobals();
    eng::Settings::instance().setFilePath(eng::Settings::instance().filePath());
    // The choice itself has already sent "2" to the host; forgetting it leaves only the call made
    // by the second launch to be counted.
    forget();
    AppDelegate again;
    ASSERT_TRUE(again.applicationDidFinishLaunching());
    EXPECT_EQ(LanguageID, 2);
    EXPECT_EQ(count({"\"host\"", "call_multilang", "\"2\""}), 1u);
    run(0.6);
    MainScreen* m = running<MainScreen>();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->titlePicture(), nullptr);
    // The picture for index 2, so the stored choice reaches the screen as well as the global.
    EXPECT_EQ(m->titlePicture()->getFileName(), "Arabic.png");
}

TEST_F(LanguagePopupTest, UnwritableSettingsStillLeadToTheMainScreen) {
    // The settings file's folder is a plain file: every save fails.
    data_.write("blocked", "not a folder");
    eng::Settings::instance().setFilePath(data_.file("blocked") + "/Settings.plist");
    LanguageSelection* p = openFromMain();
    ASSERT_NE(p, nullptr);
    run(2.0);
    forget();
    // A failed save is logged and nothing more: the choice holds in memory, the host is told and
    // the screen changes as usual.
    tapNode(cell(p, 1));
    EXPECT_EQ(LanguageID, 1);
    EXPECT_EQ(runningName(), "MainScreen");
    EXPECT_EQ(count({"\"host\"", "call_multilang", "\"1\""}), 1u);
    // At least one, because a choice stores two values, the flag and the index, and more than one
    // save may fail.
    EXPECT_GE(count({"\"log\"", "Settings: cannot"}), 1u);
}

TEST_F(LanguagePopupTest, DamagedNameTableLeavesTheCellsWithoutText) {
    // A folder of its own with a broken list: 55 cells all the same, and the log says why.
    gametest::TempDir res;
    res.write("LanguageName.plist", "<plist><dict><key>Name</key><array><string>x");
    // Set before the screen starts, so the popup looks for its names in this folder. res has to
    // live until the end of the test, as the folder is read while the popup is built.
    eng::platform().resourcesDir = res.path();
    start(MainScreen::scene());
    run(3.3);
    tapNode(running<MainScreen>()->languageButton());
    run(0.5);
    ASSERT_NE(lang, nullptr);
    ASSERT_EQ(lang->getScrollView()->getAllCells().size(), 55u);
    // The name label is created even when the table cannot be read, so the child order of a row
    // stays the same and only the text is empty.
    auto* name = dynamic_cast<eng::Label*>(cell(lang, 7)->getChildren().at(2));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "");
    EXPECT_GE(count({"\"log\"", "LanguageName.plist"}), 1u);
}
