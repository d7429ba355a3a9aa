// The settings panel in an activity scene: the toggle and its touch timing,
// the previous-button move, the music and voice switches, the menu button,
// the finishing layout, the share picture (drawn with a real GL context) and
// its failures, and the globals cleared when the scene goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameTestUtil.h"
#include "app/Globals.h"
#include "common/SceneFrame.h"
#include "common/SettingPanal.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using gametest::GameTest;
using namespace eng;
namespace fs = std::filesystem;

namespace {

// An activity (the make-up's number, so the panel moves its previous button)
// with two controls of its own that it hands to the panel for the share
// picture: a next button in a menu and a shelf sprite.
class PanelTestScene : public SceneFrame<PanelTestScene, ActivityLayer> {
public:
    // The two menus sit at z 1000 and the shelf at 10, all below the panel's 10000, so the panel
    // is drawn above the scene's own controls.
    bool init() override {
        if (!initActivity(SceneId::MakeUp)) return false;
        previous_ = Menu::create(MenuItemSprite::create(Sprite::create("btn_pre.png"), nullptr), nullptr);
        // The previous menu must start at the panel's closed position, since the panel starts
        // closed and itself moves this menu between its closed and open positions.
        previous_->setPosition(SettingPanal::kPreviousMenuClosed);
        previous_->setScaleX(0.85f);
        addChild(previous_, 1000);
        next_ = Menu::create(MenuItemSprite::create(Sprite::create("btn_next.png"), nullptr), nullptr);
        next_->setPosition(950, 80);
        addChild(next_, 1000);
        shelf_ = Sprite::create("btn_done.png");
        // restoreAfterCapture() puts the shelf back at this same x of 600. Change both together,
        // or the scene drawn after a share no longer matches the one before it.
        shelf_->setPosition(600, 300);
        addChild(shelf_, 10);
        return true;
    }
    const char* className() const override { return "PanelTestScene"; }

    // Tells the panel which menu to move and hide when it toggles. The next menu and the shelf are
    // not reported here, so they leave the picture only through hideForCapture().
    Node* previousButtonMenu() override { return previous_; }
    // Takes controls away in both ways a scene might: the menus by their visible flag, the shelf
    // by moving it off the left edge. The counter lets a test check that each hide is paired with
    // one restore.
    void hideForCapture() override {
        next_->setVisible(false);
        previous_->setVisible(false);
        shelf_->setPositionX(-1000);
        ++hides;
    }
    void restoreAfterCapture() override {
        next_->setVisible(true);
        previous_->setVisible(true);
        shelf_->setPositionX(600);
        ++restores;
    }

    Menu* previous_ = nullptr;
    Menu* next_ = nullptr;
    Sprite* shelf_ = nullptr;
    int hides = 0, restores = 0;
};

// One offscreen GL context for the file, the size of the design space.
GLContext* glContext() {
    // The static is filled on the first call and kept for the rest of the run, so the share tests
    // share one context. A null result is kept as well, and SharePictureTest::SetUp() then stops
    // at its first check.
    static std::unique_ptr<GLContext> ctx = [] {
        GLContext::Options o;
        o.width = 1024;
        o.height = 768;
        o.headless = true;
        return GLContext::create(o);
    }();
    return ctx.get();
}

// Tells which picture a button shows now. An image that is no Sprite gives an empty string, which
// matches none of the file names the tests expect.
std::string textureOf(const MenuItemSprite* item) {
    auto* s = dynamic_cast<const Sprite*>(item->getNormalImage());
    return s ? s->getFileName() : "";
}

}  // namespace

class SettingPanalTest : public GameTest {
protected:
    // The maker is registered under the make-up's id, so a route to that id also gives the test
    // scene. forget() comes last so that count() sees only what the test itself causes.
    void SetUp() override {
        GameTest::SetUp();
        registerScene(SceneId::MakeUp, &PanelTestScene::scene);
        start(PanelTestScene::scene());
        scene_ = running<PanelTestScene>();
        ASSERT_NE(scene_, nullptr);
        panel_ = scene_->settingPanel();
        ASSERT_NE(panel_, nullptr);
        forget();
    }
    void press(MenuItemSprite* button) { tapNode(button); }
    // The four menus that fold in and out. The settings menu is left out because it must keep
    // taking touches while the panel is closed.
    std::vector<Menu*> row() const {
        return {panel_->menuButtonMenu(), panel_->soundMenu(), panel_->voiceMenu(), panel_->shareMenu()};
    }
    // Only when all four menus agree do the two flags end up equal. With three on and one off, all
    // is false and any is true: the check fails and the result is false.
    bool rowTakesTouches() const {
        bool all = true, any = false;
        for (Menu* m : row()) {
            all = all && m->isTouchEnabled();
            any = any || m->isTouchEnabled();
        }
        EXPECT_EQ(all, any) << "the row's menus disagree";
        return all;
    }
    // Opens the panel and waits until the row takes touches.
    void open() {
        // The press toggles, so this works only on a closed panel. The wait of 1.1 s outlasts the
        // flip and the delay before the row takes touches.
        press(panel_->settingButton());
        run(1.1);
        ASSERT_TRUE(rowTakesTouches());
    }
    // Both point into the running scene. The test that leaves this scene reads neither of them
    // once its transition has ended.
    PanelTestScene* scene_ = nullptr;
    SettingPanal* panel_ = nullptr;
};

TEST_F(SettingPanalTest, StartsClosedWithOnlyTheSettingsButton) {
    EXPECT_EQ(scene_->settingPanel(), panel_);
    EXPECT_EQ(panel_->getParent(), scene_);
    EXPECT_EQ(panel_->getLocalZOrder(), 10000);
    EXPECT_TRUE(issettingverticle);
    EXPECT_EQ(panel_->state(), SettingPanal::kClosed);
    EXPECT_FALSE(panel_->isTouchEnabled());
    // The settings button shows at 448 + 0.85 (70 - 512) = 72.3.
    EXPECT_NEAR(centreOf(panel_->settingButton()).x, 72.3f, 0.01f);
    EXPECT_NEAR(centreOf(panel_->settingButton()).y, 710, 0.01f);
    EXPECT_TRUE(panel_->settingMenu()->isTouchEnabled());
    EXPECT_FALSE(rowTakesTouches());
    // A closed row is folded to zero width, so its buttons are checked by scale and not by the
    // visible flag.
    for (MenuItemSprite* b : {panel_->menuButton(), panel_->soundButton(), panel_->voiceButton(), panel_->shareButton()})
        EXPECT_EQ(b->getScaleX(), 0.0f);
}

TEST_F(SettingPanalTest, TheToggleIgnoresPressesDuringItsFlipAndTimesTheRowsTouches) {
    press(panel_->settingButton());
    // The state changes at the press itself, not when the flip ends.
    EXPECT_EQ(panel_->state(), SettingPanal::kOpen);
    EXPECT_EQ(count({"\"sfx\"", "\"play\"", "Other button.mp3"}), 1u);
    run(0.3);
    press(panel_->settingButton());  // still flipping: ignored
    EXPECT_EQ(panel_->state(), SettingPanal::kOpen);
    // The ignored press makes no sound either, so the count stays at one.
    EXPECT_EQ(count({"\"sfx\"", "\"play\"", "Other button.mp3"}), 1u);
    run(0.55);  // 0.9 s since the press (two taps took four frames)
    EXPECT_FALSE(rowTakesTouches());
    for (MenuItemSprite* b : {panel_->settingButton(), panel_->menuButton(), panel_->soundButton(),
                              panel_->voiceButton(), panel_->shareButton()}) {
        // The flip has ended by now, full width and upright, yet the row is still deaf. Touches
        // come on a little later, within the next 0.15 s.
        EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(b->getRotation(), 0.0f);
    }
    run(0.15);
    EXPECT_TRUE(rowTakesTouches());

    press(panel_->settingButton());  // close
    EXPECT_EQ(panel_->state(), SettingPanal::kClosed);
    // Closing works the other way round from opening: the touches go at once, and the buttons fold
    // away afterwards.
    EXPECT_FALSE(rowTakesTouches());  // the frame after the press
    run(1.0);
    for (MenuItemSprite* b : {panel_->menuButton(), panel_->soundButton(), panel_->voiceButton(), panel_->shareButton()})
        EXPECT_FLOAT_EQ(b->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(panel_->settingButton()->getScaleX(), 1.0f);
}

TEST_F(SettingPanalTest, OpeningAndClosingMoveThePreviousButtonWhileItIsHidden) {
    Menu* previous = scene_->previous_;
    press(panel_->settingButton());
    EXPECT_FALSE(previous->isVisible());
    // The menu jumps to its new place at the press, while it is hidden, and shows again only
    // between 0.9 and 1.1 s later.
    EXPECT_EQ(previous->getPosition(), SettingPanal::kPreviousMenuOpen);
    run(0.9);
    EXPECT_FALSE(previous->isVisible());
    run(0.2);
    EXPECT_TRUE(previous->isVisible());
    press(panel_->settingButton());
    EXPECT_FALSE(previous->isVisible());
    EXPECT_EQ(previous->getPosition(), SettingPanal::kPreviousMenuClosed);
    run(1.1);
    EXPECT_TRUE(previous->isVisible());
}

TEST_F(SettingPanalTest, TheSwitchesChangeVolumesAndPicturesWithoutStoringAnything) {
    open();
    forget();
    press(panel_->soundButton());
    EXPECT_EQ(music, 0);
    EXPECT_EQ(audio().musicVolume(), 0.0f);
    EXPECT_EQ(textureOf(panel_->soundButton()), "btn_sound_off.png");
    press(panel_->voiceButton());
    EXPECT_EQ(effects, 0);
    EXPECT_EQ(audio().effectsVolume(), 0.0f);
    EXPECT_EQ(textureOf(panel_->voiceButton()), "btn_micof.png");
    // A switch clicks only when it turns something on. The music switch was pressed while effects
    // were still on and stayed silent too.
    EXPECT_EQ(count({"\"sfx\"", "\"play\""}), 0u);
    press(panel_->voiceButton());  // still squashing: ignored
    EXPECT_EQ(effects, 0);

    // Waits out the squash, during which the button ignores presses.
    run(0.8);
    press(panel_->voiceButton());
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(audio().effectsVolume(), 1.0f);
    EXPECT_EQ(textureOf(panel_->voiceButton()), "btn_micon.png");
    EXPECT_EQ(count({"\"sfx\"", "\"play\"", "Other button.mp3"}), 1u);
    press(panel_->soundButton());
    EXPECT_EQ(music, 1);
    EXPECT_EQ(audio().musicVolume(), 1.0f);
    EXPECT_EQ(textureOf(panel_->soundButton()), "btn_sound_on.png");
    EXPECT_EQ(count({"\"sfx\"", "\"play\"", "Other button.mp3"}), 2u);
    EXPECT_EQ(count({"\"store\""}), 0u);

    // A panel made while a switch is off starts with that switch's picture and volume.
    music = 0;
    // The volume was 1 after the last press and only the global has changed since, so a volume of
    // 0 shows that create() applies the switch.
    SettingPanal* another = SettingPanal::create();
    EXPECT_EQ(textureOf(another->soundButton()), "btn_sound_off.png");
    EXPECT_EQ(audio().musicVolume(), 0.0f);
}

TEST_F(SettingPanalTest, TheMenuButtonLeadsToTheActivitySelection) {
    open();
    press(panel_->shareButton());
    run(0.8);
    // Empties the list of host calls, so that what the share press asked for is not mixed with the
    // calls counted below.
    takeHostCalls();
    forget();
    press(panel_->menuButton());
    EXPECT_EQ(panel_->state(), SettingPanal::kClosed);
    EXPECT_EQ(count({"\"ev\":\"scene\"", "level_screen"}), 1u);
    EXPECT_TRUE(inTransition());
    EXPECT_FALSE(scene_->isKeypadEnabled());
    back();  // the outgoing scene ignores the back key
    // The count is still the one from the menu press: the back key started no second scene change.
    EXPECT_EQ(count({"\"ev\":\"scene\""}), 1u);
    // The activity selection asks for the button itself 1.0 s after it starts.
    auto moreButtons = [this] {
        // Taking the calls also clears them, so each count covers only the time since the last
        // one. The two results of 1 below are two separate requests.
        auto calls = takeHostCalls();
        return std::count(calls.begin(), calls.end(), "showMore");
    };
    run(1.9);
    EXPECT_EQ(moreButtons(), 1);
    run(0.2);
    EXPECT_EQ(moreButtons(), 1);
    EXPECT_TRUE(inTransition());
    run(0.5);
    EXPECT_FALSE(inTransition());
    EXPECT_EQ(runningName(), "level_screen");
}

TEST_F(SettingPanalTest, TheFinishingLayoutKeepsOnlyMenuAndShare) {
    // Called on a closed panel, with no open() before it: the layout itself must unfold the two
    // remaining buttons.
    panel_->isdoneview();
    EXPECT_TRUE(panel_->isDone());
    for (MenuItemSprite* b : {panel_->settingButton(), panel_->soundButton(), panel_->voiceButton()})
        EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(panel_->menuButtonMenu()->getPosition(), Vec2(80, 710));
    EXPECT_EQ(panel_->shareMenu()->getPosition(), Vec2(180, 710));
    run(0.7);
    EXPECT_FLOAT_EQ(panel_->menuButton()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(panel_->shareButton()->getScaleX(), 1.0f);
    EXPECT_TRUE(panel_->shareMenu()->isTouchEnabled());
    // A share afterwards leaves the hidden buttons hidden.
    press(panel_->shareButton());
    for (MenuItemSprite* b : {panel_->settingButton(), panel_->soundButton(), panel_->voiceButton()})
        EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(panel_->shareButton()->isVisible());
}

TEST_F(SettingPanalTest, HideAndShowMoveTheWholePanelOffScreenAndBack) {
    // Hiding works by position alone: x goes to 10000 and y stays, so showing must give each menu
    // its own x again.
    panel_->hideSettingPanal();
    for (Menu* m : {panel_->settingMenu(), panel_->menuButtonMenu(), panel_->soundMenu(), panel_->voiceMenu(),
                    panel_->shareMenu()}) {
        EXPECT_EQ(m->getPositionX(), 10000);
        EXPECT_EQ(m->getPositionY(), 710);
    }
    panel_->showSettingPanal();
    EXPECT_EQ(panel_->settingMenu()->getPosition(), Vec2(70, 710));
    EXPECT_EQ(panel_->shareMenu()->getPosition(), Vec2(450, 710));
}

// ---------------------------------------------------------------- share

class SharePictureTest : public SettingPanalTest {
protected:
    // The context must be current before the renderer starts, because that needs GL. The frame is
    // set to the design size, so one design unit is one pixel in the picture.
    void SetUp() override {
        ASSERT_NE(glContext(), nullptr) << "no offscreen GL ES context";
        glContext()->makeCurrent();
        ASSERT_TRUE(renderer_.init());
        SettingPanalTest::SetUp();
        Director::instance().setFramePixels(1024, 768);
        Director::instance().setRenderer(&renderer_);
    }
    // The renderer is a member of the fixture and dies with it, so the director has to let go of
    // it first.
    void TearDown() override {
        Director::instance().setRenderer(nullptr);
        SettingPanalTest::TearDown();
    }
    // The scene as drawn now: every child of the layer, or only the room.
    std::vector<uint8_t> draw(bool roomOnly) {
        RenderTexture* rt = RenderTexture::create(1024, 768);
        rt->begin();
        if (roomOnly)
            rt->visit(scene_->background());
        else
            rt->visit(scene_);
        rt->end();
        std::vector<uint8_t> px = rt->readPixels();
        // The target holds colours multiplied by alpha, while the saved picture is read back with
        // plain colours. Without this step, half-transparent pixels would differ.
        unpremultiplyAlpha(px.data(), px.size() / 4);
        return px;
    }
    // Counts pixels, not channels: the break stops at the first channel that is off by more than
    // 2. A channel of 100 against 102 passes, 100 against 103 counts. Buffers of unequal size give
    // SIZE_MAX, which can never pass as equal.
    static size_t differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        if (a.size() != b.size()) return SIZE_MAX;
        size_t n = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            for (size_t c = 0; c < 4; ++c)
                if (std::abs(int(a[i + c]) - int(b[i + c])) > 2) {
                    ++n;
                    break;
                }
        return n;
    }
    // With the error code given, a directory that cannot be read yields an empty list instead of
    // an exception.
    std::vector<std::string> dataFiles() {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(platform().dataDir, ec)) out.push_back(e.path().filename());
        return out;
    }
    Renderer renderer_;
};

TEST_F(SharePictureTest, ThePictureLeavesOutThePanelAndTheScenesControlsAndTheSceneComesBackAsItWas) {
    open();
    const std::vector<uint8_t> before = draw(false);
    const std::vector<uint8_t> room = draw(true);
    // Guards the comparison further down: if the controls were not drawn at all, a picture equal
    // to the bare room would prove nothing.
    ASSERT_GT(differingPixels(before, room), 1000u);  // the buttons and controls show
    takeHostCalls();
    forget();
    press(panel_->shareButton());
    // Hiding, drawing and restoring are all done by the time the press returns. Only the squash
    // and the share sheet come later.
    EXPECT_EQ(scene_->hides, 1);
    EXPECT_EQ(scene_->restores, 1);
    EXPECT_TRUE(panel_->lastShareSaved());
    EXPECT_EQ(count({"\"log\"", "Image Captured Successfully"}), 1u);
    EXPECT_FALSE(rowTakesTouches());

    Image saved = loadImageFile(dataPath("Image_Save.png"));
    ASSERT_EQ(saved.width, 1024);
    ASSERT_EQ(saved.height, 768);
    // The room was drawn from the background alone, so no difference means that the panel, both
    // menus and the shelf are all missing from the picture.
    EXPECT_EQ(differingPixels(saved.rgba, room), 0u);

    run(0.8);  // the squash is over
    EXPECT_EQ(differingPixels(draw(false), before), 0u);
    EXPECT_TRUE(rowTakesTouches());
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"SaveImageAndroidJNI"});
    // The picture is the only entry, so saving left no other file beside it.
    EXPECT_EQ(dataFiles(), std::vector<std::string>{"Image_Save.png"});
}

TEST_F(SharePictureTest, TheShareSheetComesThreeTenthsOfASecondAfterThePress) {
    open();
    takeHostCalls();
    press(panel_->shareButton());  // two frames
    // Two frames and 0.25 s stay just under the 0.3 s, and the next 0.05 s goes past it. The row
    // takes touches again by the same moment.
    run(0.25);
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{});
    EXPECT_FALSE(rowTakesTouches());
    run(0.05);
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"SaveImageAndroidJNI"});
    EXPECT_TRUE(rowTakesTouches());
}

TEST_F(SharePictureTest, AFailedSaveIsLoggedLeavesNoFileAndAsksForNoShareSheet) {
    // Each case sets up an obstacle in a fresh directory with prepare, then names with dataDir the
    // path the game is to save under. In the second, the path is good but the picture's own name
    // is taken by a directory.
    const struct {
        const char* what;
        void (*prepare)(const std::string& dataDir);
        std::string (*dataDir)(const std::string& dir);
    } cases[] = {
        // Writing under a regular file fails for every user, root included.
        {"unwritable data directory", [](const std::string& d) { std::ofstream(d + "/plain-file") << "x"; },
         [](const std::string& d) { return d + "/plain-file/data"; }},
        {"Image_Save.png is a directory", [](const std::string& d) { fs::create_directories(d + "/Image_Save.png"); },
         [](const std::string& d) { return d; }},
    };
    open();
    const std::string base = platform().dataDir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(base + "/case");
        fs::create_directories(base + "/case");
        c.prepare(base + "/case");
        platform().dataDir = c.dataDir(base + "/case");
        takeHostCalls();
        forget();
        press(panel_->shareButton());
        EXPECT_FALSE(panel_->lastShareSaved());
        EXPECT_EQ(count({"\"log\"", "Image Capture Failed"}), 1u);
        EXPECT_EQ(count({"\"log\"", "Image Captured Successfully"}), 0u);
        // Besides the check, this wait lets the next round's press count, since the row is deaf
        // until the squash is over.
        run(0.8);
        EXPECT_TRUE(rowTakesTouches());  // the buttons come back all the same
        EXPECT_EQ(takeHostCalls(), std::vector<std::string>{});
        std::vector<std::string> left;
        // Looks through the whole case directory for a half-written file. The obstacles are passed
        // over: plain-file by its name, the Image_Save.png directory because it is no regular
        // file.
        for (const auto& e : fs::recursive_directory_iterator(base + "/case"))
            if (e.is_regular_file() && e.path().filename() != "plain-file") left.push_back(e.path());
        EXPECT_EQ(left, std::vector<std::string>{});
        EXPECT_EQ(scene_->restores, scene_->hides);
    }
    // The platform data is shared beyond this test, so the directory is put back. The loop uses
    // only EXPECT checks, so a failed one still reaches this line.
    platform().dataDir = base;
}
