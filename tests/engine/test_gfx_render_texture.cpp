// Render textures: drawing into them, the erase blend, showing them and
// saving them as PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "test_gfx_support.h"

using namespace eng;
using gfxtest::near;
using gfxtest::RGBA;

namespace {

// Pixel of a render texture at a point of its own space (origin bottom-left).
RGBA pixelAt(const std::vector<uint8_t>& rows, int w, int h, int x, int y) {
    size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return {rows[i], rows[i + 1], rows[i + 2], rows[i + 3]};
}

}  // namespace

class RenderTextureDraw : public gfxtest::GfxTest {};

// A 64 x 64 snapshot filled with one colour, then a 16 x 16 stamp drawn into
// it at (20, 20) with an erase blend; the pixels under the stamp change, the
// others stay.
TEST_F(RenderTextureDraw, EraseBlendsTurnPixelsTransparent) {
    struct Case {
        const char* name;
        BlendFunc blend;
        const char* stamp;
        float fillAlpha;  // the snapshot's colour is red at this (premultiplied) alpha
        RGBA under;       // stored (premultiplied) pixel under the stamp afterwards
    };
    const BlendFunc eraseByDst{BlendFunc::ZERO, BlendFunc::ONE_MINUS_DST_ALPHA};
    const BlendFunc eraseBySrc{BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA};
    const Case cases[] = {
        // Source zero, destination one-minus-destination-alpha: opaque pixels go
        // fully transparent whatever the stamp holds; partly transparent ones
        // keep (colour, alpha) · (1 − alpha).
        {"dst-alpha, opaque stamp", eraseByDst, "white.png", 1.0f, {0, 0, 0, 0}},
        {"dst-alpha, half-transparent stamp", eraseByDst, "half.png", 1.0f, {0, 0, 0, 0}},
        {"dst-alpha, half-transparent snapshot", eraseByDst, "white.png", 0.5f, {64, 0, 0, 64}},
        // Source zero, destination one-minus-source-alpha: erases as much as the stamp covers.
        {"src-alpha, opaque stamp", eraseBySrc, "white.png", 1.0f, {0, 0, 0, 0}},
        {"src-alpha, half-transparent stamp", eraseBySrc, "half.png", 1.0f, {127, 0, 0, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* rt = RenderTexture::create(64, 64);
        ASSERT_NE(rt, nullptr);
        rt->beginWithClear(c.fillAlpha, 0, 0, c.fillAlpha);
        Sprite* stamp = Sprite::create(c.stamp);
        stamp->setPosition(28, 28);  // covers 20..36
        stamp->setBlendFunc(c.blend);
        rt->visit(stamp);
        rt->end();
        std::vector<uint8_t> px = rt->readPixels();
        ASSERT_EQ(px.size(), 64u * 64u * 4u);
        EXPECT_TRUE(near(pixelAt(px, 64, 64, 28, 28), c.under, 2));
        EXPECT_TRUE(near(pixelAt(px, 64, 64, 21, 34), c.under, 2));
        int fill = static_cast<int>(c.fillAlpha * 255 + 0.5f);
        EXPECT_TRUE(near(pixelAt(px, 64, 64, 10, 10), {fill, 0, 0, fill}, 2));
        EXPECT_TRUE(near(pixelAt(px, 64, 64, 40, 28), {fill, 0, 0, fill}, 2));
    }
}

TEST_F(RenderTextureDraw, StartsTransparentAndDrawsNodesWithTheirOwnTransformOnly) {
    RenderTexture* rt = RenderTexture::create(128, 64);
    EXPECT_TRUE(near(pixelAt(rt->readPixels(), 128, 64, 5, 5), {0, 0, 0, 0}, 0));

    Node* ancestor = Node::create();
    ancestor->setPosition(300, 300);  // ignored when drawing the child alone
    ancestor->setScale(3);
    Sprite* s = Sprite::create("red.png");
    s->setPosition(100, 16);  // covers 84..116 x 0..32
    ancestor->addChild(s);
    rt->begin();
    rt->visit(s);
    rt->end();
    std::vector<uint8_t> px = rt->readPixels();
    EXPECT_TRUE(near(pixelAt(px, 128, 64, 100, 16), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(px, 128, 64, 100, 40), {0, 0, 0, 0}));
    EXPECT_TRUE(near(pixelAt(px, 128, 64, 70, 16), {0, 0, 0, 0}));
    // Drawing into the texture left the screen's own drawing untouched.
    EXPECT_EQ(renderer.isDrawingToTarget(), false);
}

TEST_F(RenderTextureDraw, ShowsItsPictureUprightCentredOnItsPosition) {
    RenderTexture* rt = RenderTexture::create(200, 100);
    // Red over the top half of the texture, blue over the bottom half.
    Sprite* top = Sprite::create("red.png");
    top->setScale(200 / 32.0f, 50 / 32.0f);
    top->setPosition(100, 75);
    Sprite* bottom = Sprite::create("white.png");
    bottom->setColor({0, 0, 255});
    bottom->setScale(200 / 16.0f, 50 / 16.0f);
    bottom->setPosition(100, 25);
    rt->begin();
    rt->visit(top);
    rt->visit(bottom);
    rt->end();

    rt->setPosition(400, 300);  // shows over 300..500 x 250..350
    EXPECT_EQ(rt->boundingBox(), Rect(300, 250, 200, 100));
    gfxtest::Frame f = drawFrame(rt);
    EXPECT_TRUE(near(f.at(400, 330), {255, 0, 0, 255}));
    EXPECT_TRUE(near(f.at(400, 270), {0, 0, 255, 255}));
    EXPECT_TRUE(near(f.at(290, 300), {0, 0, 0, 255}));
    EXPECT_NE(rt->dumpJson().find("\"type\":\"RenderTexture\""), std::string::npos);
}

TEST_F(RenderTextureDraw, SavesPngWithStraightAlpha) {
    RenderTexture* rt = RenderTexture::create(16, 8);
    rt->clear(0.5f, 0, 0, 0.5f);  // premultiplied half-transparent red
    std::filesystem::path out = std::filesystem::temp_directory_path() / "dz_gfx_rt_save.png";
    std::filesystem::remove(out);
    ASSERT_TRUE(rt->saveToFile(out.string()));
    Image img = loadImageFile(out.string());
    ASSERT_EQ(img.width, 16);
    ASSERT_EQ(img.height, 8);
    RGBA p{img.rgba[0], img.rgba[1], img.rgba[2], img.rgba[3]};
    EXPECT_TRUE(near(p, {255, 0, 0, 128}, 2));
    std::filesystem::remove(out);

    // A path that cannot be written fails with one log line.
    takeLogLines();
    EXPECT_FALSE(rt->saveToFile("/no/such/dir/x.png"));
    EXPECT_EQ(takeLogLines().size(), 1u);
}

TEST_F(RenderTextureDraw, EmptySizeIsRefused) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
}

// The display sprite covers what has been drawn into the texture since its
// last transparent clear (so a mostly empty snapshot costs little to show).
TEST_F(RenderTextureDraw, KnowsWhereItHoldsSomething) {
    RenderTexture* rt = RenderTexture::create(64, 64);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getTexture()->visibleRect(), Rect());
    Quad q;
    EXPECT_FALSE(rt->getSprite()->fillQuad(q, AffineTransform::identity()));
    Sprite* white = Sprite::create("white.png");  // 16 x 16
    white->setPosition(20, 30);
    rt->begin();
    rt->visit(white);
    rt->end();
    EXPECT_EQ(rt->getTexture()->visibleRect(), Rect(12, 22, 16, 16));
    white->setPosition(50, 10);
    white->setRotation(45);  // corners up to 8·√2 from its centre, to the nearest whole pixels
    rt->begin();
    rt->visit(white);
    rt->end();
    EXPECT_EQ(rt->getTexture()->visibleRect(), Rect(12, 0, 50, 38));
    rt->clear();
    EXPECT_EQ(rt->getTexture()->visibleRect(), Rect());
    rt->beginWithClear(0, 0, 1, 1);
    rt->end();
    EXPECT_EQ(rt->getTexture()->visibleRect(), Rect(0, 0, 64, 64));

    // Shown on screen, its picture is where it was drawn.
    rt->clear();
    white->setRotation(0);
    rt->begin();
    rt->visit(white);
    rt->end();
    rt->setPosition(300, 300);
    gfxtest::Frame f = drawFrame(rt);
    EXPECT_TRUE(near(f.at(268 + 50, 268 + 10), RGBA{255, 255, 255, 255}));
    EXPECT_TRUE(near(f.at(268 + 20, 268 + 30), RGBA{0, 0, 0, 255}));
}

// A screen that nobody sees (a headless run between screenshots) is neither
// cleared nor filled, while a render texture drawn in that frame gets its
// picture; the next seen frame is whole again.
TEST_F(RenderTextureDraw, AnUnseenScreenIsLeftAloneButRenderTexturesStillDraw) {
    Sprite* red = Sprite::create("red.png");
    red->setPosition(512, 384);
    red->setScale(8);
    red->retain();
    renderer.setClearColor({0, 0, 1, 1});
    EXPECT_TRUE(near(drawFrame(nullptr).at(512, 384), {0, 0, 255, 255}));

    renderer.setScreenUnseen(true);
    RenderTexture* rt = RenderTexture::create(64, 64);
    Sprite* stamp = Sprite::create("red.png");
    stamp->setPosition(32, 32);
    renderer.beginFrame();
    red->visit(renderer, AffineTransform::identity());
    rt->begin();
    rt->visit(stamp);
    rt->end();
    renderer.flush();
    EXPECT_EQ(renderer.drawCalls(), 2u) << "the unseen screen's runs are still counted";
    renderer.endFrame();
    EXPECT_TRUE(near(gfxtest::Frame{gfxtest::context()->readPixels(0, 0, gfxtest::kPixelsW, gfxtest::kPixelsH)}
                         .at(512, 384),
                     {0, 0, 255, 255}))
        << "the unseen frame filled the screen";
    EXPECT_TRUE(near(pixelAt(rt->readPixels(), 64, 64, 32, 32), {255, 0, 0, 255}));

    renderer.setScreenUnseen(false);
    EXPECT_TRUE(near(drawFrame(red).at(512, 384), {255, 0, 0, 255}));
    renderer.setClearColor({0, 0, 0, 1});
    red->release();
}
