// Losing the GL context and drawing again in a new one: pictures from files,
// pictures made from pixels (a label) and what was painted into render
// textures all come back as they were.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "test_gfx_support.h"

using namespace eng;

namespace {

std::unique_ptr<GLContext> freshContext() {
    GLContext::Options o;
    o.width = gfxtest::kPixelsW;
    o.height = gfxtest::kPixelsH;
    o.headless = true;
    return GLContext::create(o);
}

// Pixels that differ by more than `tol` in any channel.
size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tol = 1) {
    if (a.size() != b.size()) return SIZE_MAX;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        for (size_t c = 0; c < 4; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tol) {
                ++n;
                break;
            }
    return n;
}

size_t nonBlack(const std::vector<uint8_t>& px) {
    size_t n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += (px[i] | px[i + 1] | px[i + 2]) != 0;
    return n;
}

class ContextLoss : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        gl = freshContext();
        ASSERT_NE(gl, nullptr);
        platform().resourcesDir = DZ_TEST_DATA_DIR;
        Director& d = Director::instance();
        d.setDesignSize(Size(1024, 768));
        d.setFramePixels(gfxtest::kPixelsW, gfxtest::kPixelsH);
        renderer = std::make_unique<Renderer>();
        ASSERT_TRUE(renderer->init());
        d.setRenderer(renderer.get());
        Trace::instance().startCapture();
    }
    void TearDown() override {
        Trace::instance().stopCapture();
        Director& d = Director::instance();
        d.reset();
        ReleasePool::instance().drain();
        TextureCache::instance().removeAllTextures();
        d.setRenderer(nullptr);
        renderer.reset();
        gl.reset();
    }
    std::vector<uint8_t> frame() {
        Director::instance().mainLoop(1.0f / 60.0f);
        return gl ? gl->readPixels(0, 0, gfxtest::kPixelsW, gfxtest::kPixelsH) : std::vector<uint8_t>();
    }
    // The context goes as a browser or a phone takes it: no warning, the
    // objects in it gone; then a new one.
    void loseAndRestore() {
        gl.reset();
        Director::instance().graphicsLost();
        frame();  // the game goes on, drawing nothing
        gl = freshContext();
        ASSERT_NE(gl, nullptr);
        ASSERT_TRUE(Director::instance().graphicsRestored());
    }

    std::unique_ptr<GLContext> gl;
    std::unique_ptr<Renderer> renderer;
};

// A stamp of `file` drawn into the render texture at (x, y) with `blend`.
void stamp(RenderTexture* rt, const char* file, float x, float y, const BlendFunc& blend) {
    Sprite* s = Sprite::create(file);
    s->setPosition(x, y);
    s->setBlendFunc(blend);
    rt->begin();
    rt->visit(s);
    rt->end();
}

TEST_F(ContextLoss, EveryPictureComesBackAsItWas) {
    Scene* scene = Scene::create();
    Sprite* picture = Sprite::create("quadrants.png");
    picture->setPosition(200, 600);
    picture->setScale(4);
    scene->addChild(picture);
    Label* label = Label::create("Dazzle", "LiberationSans-Regular.ttf", 64);
    ASSERT_NE(label, nullptr);
    label->setPosition(700, 650);
    scene->addChild(label);
    // A painted layer: a red coat, erased along a long stroke (more draws than
    // the log keeps before it reads the pixels back), then painted over.
    RenderTexture* paint = RenderTexture::create(512, 256);
    paint->setPosition(512, 250);
    scene->addChild(paint);
    paint->beginWithClear(1, 0, 0, 1);
    paint->end();
    const BlendFunc erase{BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA};
    for (size_t i = 0; i < RenderTexture::kQuadsBeforeReadBack + 300; ++i)
        stamp(paint, "white.png", 20.0f + static_cast<float>(i % 470), 60.0f + static_cast<float>(i % 7) * 3, erase);
    EXPECT_LT(paint->loggedQuads(), RenderTexture::kQuadsBeforeReadBack);  // folded into a copy once
    for (int i = 0; i < 40; ++i) stamp(paint, "half.png", 30.0f + i * 11.0f, 180, kBlendPremultiplied);
    EXPECT_GT(paint->loggedQuads(), 0u);
    Director::instance().runWithScene(scene);
    const std::vector<uint8_t> before = frame();
    ASSERT_GT(nonBlack(before), before.size() / 4 / 10);
    const std::vector<uint8_t> paintBefore = paint->readPixels();

    loseAndRestore();
    const std::vector<uint8_t> after = frame();
    EXPECT_EQ(differing(before, after), 0u);
    EXPECT_EQ(differing(paintBefore, paint->readPixels()), 0u);

    // Lost again without anything drawn in between, and painting goes on.
    loseAndRestore();
    EXPECT_EQ(differing(before, frame()), 0u);
    stamp(paint, "white.png", 256, 128, kBlendPremultiplied);
    const std::vector<uint8_t> painted = frame();
    EXPECT_GT(differing(before, painted), 0u);
    loseAndRestore();
    EXPECT_EQ(differing(painted, frame()), 0u);
}

// With partial redraws the kept copy of the screen goes with the context:
// the first frame in the new one is whole, and the copy made again keeps
// the frames after it true.
TEST_F(ContextLoss, PartialRedrawsStartWholeInTheNewContext) {
    renderer->setPartialRedraw(true);
    Scene* scene = Scene::create();
    Sprite* back = Sprite::create("quadrants.png");
    back->setPosition(512, 384);
    back->setScale(30);
    scene->addChild(back);
    Sprite* moving = Sprite::create("half.png");
    moving->setPosition(300, 300);
    moving->setScale(5);
    scene->addChild(moving);
    Director::instance().runWithScene(scene);
    frame();
    moving->setPosition(320, 310);
    frame();
    EXPECT_LT(renderer->lastFramePixelsRedrawn(), gfxtest::kPixelsW * gfxtest::kPixelsH / 4.0);
    const std::vector<uint8_t> before = frame();

    loseAndRestore();
    const std::vector<uint8_t> after = frame();
    EXPECT_EQ(renderer->lastFramePixelsRedrawn(), static_cast<double>(gfxtest::kPixelsW) * gfxtest::kPixelsH);
    EXPECT_EQ(differing(before, after, 0), 0u);
    moving->setPosition(600, 500);
    const std::vector<uint8_t> moved = frame();
    EXPECT_LT(renderer->lastFramePixelsRedrawn(), gfxtest::kPixelsW * gfxtest::kPixelsH / 4.0);
    Director::instance().drawScene();
    EXPECT_EQ(differing(moved, gl->readPixels(0, 0, gfxtest::kPixelsW, gfxtest::kPixelsH), 0), 0u);
}

TEST_F(ContextLoss, NothingIsDrawnWhileTheContextIsGoneAndPicturesMadeMeanwhileWork) {
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    frame();
    gl.reset();
    Director::instance().graphicsLost();
    EXPECT_TRUE(Director::instance().isGraphicsLost());
    const unsigned generation = Director::instance().graphicsGeneration();
    // The game goes on: a new scene's pictures and a render texture made now.
    Sprite* s = Sprite::create("red.png");
    s->setPosition(512, 384);
    s->setScale(20);
    scene->addChild(s);
    RenderTexture* rt = RenderTexture::create(64, 64);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(0, 0, 1, 1);  // nothing to draw with: ignored
    rt->end();
    for (int i = 0; i < 3; ++i) Director::instance().mainLoop(1.0f / 60.0f);
    gl = freshContext();
    ASSERT_NE(gl, nullptr);
    ASSERT_TRUE(Director::instance().graphicsRestored());
    EXPECT_FALSE(Director::instance().isGraphicsLost());
    EXPECT_EQ(Director::instance().graphicsGeneration(), generation + 1);
    const std::vector<uint8_t> px = frame();
    const size_t centre = (static_cast<size_t>(gfxtest::kPixelsH / 2) * gfxtest::kPixelsW + gfxtest::kPixelsW / 2) * 4;
    EXPECT_EQ(px[centre], 255);
    EXPECT_EQ(px[centre + 1], 0);
}

}  // namespace
