// Files that come after the scene was built (a page's later package): the
// sprites whose picture was missing and the labels that lacked a font take
// them up, and nothing else is made again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "engine/core/Platform.h"
#include "engine/scene/ArrivedFiles.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "test_gfx_support.h"

using namespace eng;

namespace {

class ArrivedFiles : public gfxtest::GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        // A resources folder that has the Latin font and the fallback list,
        // but neither the Hebrew font nor the picture yet.
        copy("LiberationSans-Regular.ttf");
        copy("FontFallbacks.plist");
        saved_ = platform().resourcesDir;
        platform().resourcesDir = res_.path();
    }
    void TearDown() override {
        platform().resourcesDir = saved_;
        GfxTest::TearDown();
    }
    void copy(const std::string& name) {
        std::filesystem::copy_file(std::string(DZ_TEST_DATA_DIR) + "/" + name, res_.file(name),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static std::string leaf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

    testsupport::TempDir res_;
    std::string saved_;
};

TEST_F(ArrivedFiles, MissingPicturesAndFontsAreTakenUpOnceTheyCome) {
    Node* root = Node::create();
    Sprite* late = Sprite::create("red.png");
    late->setPosition(300, 300);
    root->addChild(late);
    Sprite* never = Sprite::create("still-missing.png");
    root->addChild(never);
    Label* hebrew = Label::create("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "LiberationSans-Regular", 30);  // "shalom"
    root->addChild(hebrew);
    Label* latin = Label::create("Hello", "LiberationSans-Regular", 30);
    root->addChild(latin);
    const Size latinSize = latin->getContentSize();
    EXPECT_EQ(late->getContentSize(), Size(0, 0));
    EXPECT_EQ(leaf(hebrew->getUsedFontFile()), "LiberationSans-Regular.ttf");  // boxes for now

    // Nothing has come: nothing changes.
    EXPECT_EQ(takeUpArrivedFiles(root), 0);

    copy("red.png");
    copy("NotoSansHebrew-Regular.ttf");
    EXPECT_EQ(takeUpArrivedFiles(root), 2);
    ASSERT_NE(late->getTexture(), nullptr);
    EXPECT_GT(late->getContentSize().width, 0);
    EXPECT_EQ(late->getPosition(), Vec2(300, 300));
    EXPECT_EQ(leaf(hebrew->getUsedFontFile()), "NotoSansHebrew-Regular.ttf");
    EXPECT_EQ(never->getTexture(), nullptr);
    EXPECT_EQ(latin->getContentSize(), latinSize);

    // Taken up once: a second arrival leaves them as they are.
    EXPECT_EQ(takeUpArrivedFiles(root), 0);
    const gfxtest::Frame f = drawFrame(root);
    EXPECT_GT(f.at(300, 300).r, 200);  // the red picture shows where the sprite stood
}

// The files come while the scene is still fading in (its transition, not a
// child of it, holds it): the incoming scene takes them up all the same.
TEST_F(ArrivedFiles, TheSceneATransitionBringsInTakesThemUpToo) {
    Director& d = Director::instance();
    d.runWithScene(Scene::create());
    d.mainLoop(1.0f / 60);
    Scene* next = Scene::create();
    Sprite* late = Sprite::create("red.png");
    next->addChild(late);
    d.replaceScene(TransitionFade::create(1.0f, next));
    d.mainLoop(1.0f / 60);
    ASSERT_TRUE(d.isInTransition());
    copy("red.png");
    EXPECT_EQ(takeUpArrivedFiles(), 1);
    EXPECT_NE(late->getTexture(), nullptr);
    d.reset();
}

}  // namespace
