// Sprites on screen: placement, flips, tints, missing pictures, batching of
// draw calls, sprite batches, nine-slice stretching, scissors and the cache.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "TempDir.h"
#include "engine/render/Texture.h"

#include "engine/scene/NineSlice.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "test_gfx_support.h"

using namespace eng;
using gfxtest::near;
using gfxtest::RGBA;

namespace {

const RGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

// A white sprite covering the whole design space.
Sprite* fullScreenWhite() {
    Sprite* s = Sprite::create("white.png");
    s->setPosition(512, 384);
    s->setScale(1024 / 16.0f, 768 / 16.0f);
    return s;
}

}  // namespace

class SpriteDraw : public gfxtest::GfxTest {};

TEST_F(SpriteDraw, PictureSizeAnchorAndBox) {
    Sprite* s = Sprite::create("quadrants.png");
    EXPECT_EQ(s->getContentSize(), Size(32, 32));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setPosition(100, 50);
    s->setFlippedX(true);
    s->setFlippedY(true);
    EXPECT_EQ(s->boundingBox(), Rect(84, 34, 32, 32));  // flips leave the box alone
    EXPECT_NE(s->dumpJson().find("\"tex\":\"quadrants.png\""), std::string::npos);
    EXPECT_NE(s->dumpJson().find("\"flip\":[true,true]"), std::string::npos);
}

// The quadrant picture (top-left red, top-right green, bottom-left blue,
// bottom-right white) inside a moved parent, at world (200, 300), scale 2.
TEST_F(SpriteDraw, ShowsWhereItsTransformPutsIt) {
    struct Case {
        float rotation;
        bool flipX, flipY;
        RGBA tl, tr, bl, br;
    };
    const Case cases[] = {
        {0, false, false, kRed, kGreen, kBlue, kWhite},
        {0, true, false, kGreen, kRed, kWhite, kBlue},
        {0, false, true, kBlue, kWhite, kRed, kGreen},
        {0, true, true, kWhite, kBlue, kGreen, kRed},
        {90, false, false, kBlue, kRed, kWhite, kGreen},  // clockwise: the top-left corner goes top-right
        {180, false, false, kWhite, kBlue, kGreen, kRed},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->setPosition(100, 100);
        Sprite* s = Sprite::create("quadrants.png");
        s->setPosition(100, 200);
        s->setScale(2);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        parent->addChild(s);
        gfxtest::Frame f = drawFrame(parent);
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " flip " << c.flipX << c.flipY);
        EXPECT_TRUE(near(f.at(184, 316), c.tl));
        EXPECT_TRUE(near(f.at(216, 316), c.tr));
        EXPECT_TRUE(near(f.at(184, 284), c.bl));
        EXPECT_TRUE(near(f.at(216, 284), c.br));
        EXPECT_TRUE(near(f.at(160, 300), kBlack));  // just outside the 64-point square
        EXPECT_TRUE(near(f.at(240, 300), kBlack));
        EXPECT_TRUE(near(f.at(200, 340), kBlack));
    }
}

TEST_F(SpriteDraw, TintAndOpacityMultiplyThePicture) {
    struct Case {
        const char* file;
        Color3B color;
        uint8_t opacity;
        RGBA want;  // over the black frame
    };
    const Case cases[] = {
        {"white.png", {255, 0, 0}, 255, {255, 0, 0, 255}},
        {"white.png", {0, 128, 255}, 255, {0, 128, 255, 255}},
        {"white.png", {255, 255, 255}, 128, {128, 128, 128, 255}},
        {"white.png", {255, 0, 0}, 128, {128, 0, 0, 255}},
        {"half.png", {255, 255, 255}, 255, {128, 128, 128, 255}},  // the picture's own alpha
        {"red.png", {0, 255, 0}, 255, {0, 0, 0, 255}},            // red times green is black
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::create(c.file);
        s->setPosition(512, 384);
        s->setScale(8);
        s->setColor(c.color);
        s->setOpacity(c.opacity);
        gfxtest::Frame f = drawFrame(s);
        EXPECT_TRUE(near(f.at(512, 384), c.want)) << c.file << " opacity " << int(c.opacity);
    }
}

// A sprite keeps its texture coordinates and vertex colour from frame to
// frame: every change made after it has been drawn shows in the next frame.
TEST_F(SpriteDraw, ChangesAfterAFrameShowInTheNext) {
    Sprite* s = Sprite::create("quadrants.png");
    s->retain();
    s->setPosition(200, 300);
    s->setScale(2);
    auto corners = [&](RGBA tl, RGBA tr, RGBA bl, RGBA br) {
        gfxtest::Frame f = drawFrame(s);
        return near(f.at(184, 316), tl) && near(f.at(216, 316), tr) && near(f.at(184, 284), bl) &&
               near(f.at(216, 284), br);
    };
    EXPECT_TRUE(corners(kRed, kGreen, kBlue, kWhite));
    s->setFlippedX(true);
    EXPECT_TRUE(corners(kGreen, kRed, kWhite, kBlue));
    s->setFlippedX(true);  // again: nothing changes
    s->setFlippedY(true);
    EXPECT_TRUE(corners(kWhite, kBlue, kGreen, kRed));
    s->setFlippedX(false);
    s->setFlippedY(false);
    s->setColor({0, 255, 0});
    EXPECT_TRUE(corners(kBlack, kGreen, kBlack, kGreen));
    s->setOpacity(128);
    EXPECT_TRUE(corners(kBlack, {0, 128, 0, 255}, kBlack, {0, 128, 0, 255}));
    s->setColor({255, 255, 255});
    s->setOpacity(255);
    // The top-left quarter of the picture alone, stretched over the same square.
    s->setTextureRect(Rect(0, 0, 16, 16));
    s->setScale(4);
    EXPECT_TRUE(corners(kRed, kRed, kRed, kRed));
    s->setTexture("white.png");
    s->setScale(4);
    EXPECT_TRUE(corners(kWhite, kWhite, kWhite, kWhite));
    s->release();
}

TEST_F(SpriteDraw, MissingOrBrokenPictureGivesAnEmptySpriteAndOneLogLine) {
    for (const char* file : {"no_such_picture.png", "broken.png"}) {
        takeLogLines();
        Sprite* s = Sprite::create(file);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        EXPECT_EQ(s->getTexture(), nullptr);
        std::vector<std::string> lines = takeLogLines();
        ASSERT_EQ(lines.size(), 1u) << file;
        EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
        EXPECT_NE(s->dumpJson().find(std::string("\"tex\":\"") + file + "\""), std::string::npos);

        // The frame still draws everything else.
        Node* root = Node::create();
        s->setPosition(512, 384);
        root->addChild(s);
        Sprite* red = Sprite::create("red.png");
        red->setPosition(100, 100);
        root->addChild(red);
        gfxtest::Frame f = drawFrame(root);
        EXPECT_TRUE(near(f.at(100, 100), kRed));
        EXPECT_TRUE(near(f.at(512, 384), kBlack));
    }
}

TEST_F(SpriteDraw, SamePictureAndBlendShareOneDrawCall) {
    struct Item {
        const char* file;
        bool additive;
    };
    struct Case {
        std::vector<Item> items;
        unsigned calls;
    };
    const Case cases[] = {
        {{{"red.png", false}, {"red.png", false}, {"red.png", false}}, 1},
        {{{"red.png", false}, {"white.png", false}, {"red.png", false}}, 3},
        {{{"red.png", false}, {"red.png", true}, {"red.png", false}}, 3},
        {{{"red.png", false}, {"red.png", false}, {"white.png", false}, {"white.png", false}}, 2},
        {{{"red.png", false}, {"no_such_picture.png", false}, {"red.png", false}}, 1},
    };
    for (const Case& c : cases) {
        Node* root = Node::create();
        float x = 50;
        for (const Item& it : c.items) {
            Sprite* s = Sprite::create(it.file);
            s->setPosition(x, 100);
            if (it.additive) s->setBlendFunc(kBlendAdditive);
            root->addChild(s);
            x += 40;
        }
        drawFrame(root);
        EXPECT_EQ(renderer.drawCalls(), c.calls) << c.items.size() << " sprites";
    }
}

TEST_F(SpriteDraw, SpriteBatchGrowsAndDrawsInOneCall) {
    SpriteBatch* batch = SpriteBatch::create("white.png", 29);
    EXPECT_EQ(batch->getCapacity(), 29u);
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::createWithTexture(batch->getTexture());
        s->setPosition(20.0f + (i % 30) * 32.0f, 20.0f + (i / 30) * 32.0f);
        if (i == 31) s->setColor({0, 255, 0});
        batch->addChild(s);
    }
    EXPECT_GE(batch->getCapacity(), 300u);
    gfxtest::Frame f = drawFrame(batch);
    EXPECT_EQ(renderer.drawCalls(), 1u);
    EXPECT_EQ(renderer.quadsDrawn(), 300u);
    EXPECT_TRUE(near(f.at(20, 20), kWhite));
    EXPECT_TRUE(near(f.at(52, 52), kGreen));       // child 31, tinted
    EXPECT_TRUE(near(f.at(20 + 29 * 32, 20 + 9 * 32), kWhite));  // the last child
    EXPECT_TRUE(near(f.at(36, 36), kBlack));       // between children
    EXPECT_NE(batch->dumpJson().find("\"type\":\"SpriteBatch\""), std::string::npos);
}

TEST_F(SpriteDraw, NineSliceKeepsItsCapsWhenStretched) {
    // 12 x 12 picture: a 4-pixel red border around a green centre.
    NineSlice* n = NineSlice::create("frame9.png", Rect(4, 4, 4, 4));
    EXPECT_EQ(n->getContentSize(), Size(12, 12));
    n->setPreferredSize(Size(100, 50));
    n->setPosition(512, 384);
    n->setScale(4);  // 400 x 200 points; the caps become 16 points
    EXPECT_EQ(n->boundingBox(), Rect(312, 284, 400, 200));
    gfxtest::Frame f = drawFrame(n);
    EXPECT_TRUE(near(f.at(316, 384), kRed));   // left cap
    EXPECT_TRUE(near(f.at(708, 384), kRed));   // right cap
    EXPECT_TRUE(near(f.at(512, 480), kRed));   // top cap
    EXPECT_TRUE(near(f.at(316, 288), kRed));   // corner
    EXPECT_TRUE(near(f.at(340, 384), kGreen)); // a naive stretch would still be red here
    EXPECT_TRUE(near(f.at(512, 310), kGreen));
    EXPECT_TRUE(near(f.at(512, 384), kGreen));
    EXPECT_TRUE(near(f.at(300, 384), kBlack));
}

TEST_F(SpriteDraw, ScissorsClipInDesignPointsAndNest) {
    struct Case {
        std::vector<Rect> scissors;
        std::vector<std::pair<Vec2, bool>> probes;  // point, drawn
    };
    const Case cases[] = {
        {{Rect(100, 100, 200, 100)}, {{{150, 150}, true}, {{50, 50}, false}, {{350, 150}, false}, {{150, 250}, false}}},
        {{Rect(100, 100, 200, 100), Rect(200, 50, 200, 100)},
         {{{250, 125}, true}, {{150, 125}, false}, {{250, 175}, false}, {{350, 75}, false}}},
        {{Rect(100, 100, 50, 50), Rect(600, 600, 50, 50)}, {{{125, 125}, false}, {{625, 625}, false}}},
    };
    for (const Case& c : cases) {
        Sprite* s = fullScreenWhite();
        renderer.beginFrame();
        for (const Rect& r : c.scissors) renderer.pushScissor(r);
        s->visit(renderer, AffineTransform::identity());
        for (size_t i = 0; i < c.scissors.size(); ++i) renderer.popScissor();
        // After the pops nothing is clipped any more.
        Sprite* corner = Sprite::create("red.png");
        corner->setPosition(1000, 740);
        corner->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        gfxtest::Frame f{gfxtest::context()->readPixels(0, 0, gfxtest::kPixelsW, gfxtest::kPixelsH)};
        for (auto& [p, drawn] : c.probes)
            EXPECT_TRUE(near(f.at(p.x, p.y), drawn ? kWhite : kBlack)) << p.x << "," << p.y;
        EXPECT_TRUE(near(f.at(1000, 740), kRed));
    }
}

TEST_F(SpriteDraw, CacheSharesTexturesAndFreesOnlyUnusedOnes) {
    TextureCache& cache = TextureCache::instance();
    Texture* red = cache.addImage("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(cache.addImage("red.png"), red);
    Sprite* holder = Sprite::create("white.png");
    holder->retain();
    ReleasePool::instance().drain();  // only the cache and the sprite hold textures now
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("red.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("white.png"), holder->getTexture());

    // Emptying the cache leaves the sprite's picture alive and drawable.
    cache.removeAllTextures();
    EXPECT_EQ(cache.size(), 0u);
    holder->setPosition(512, 384);
    gfxtest::Frame f = drawFrame(holder);
    EXPECT_TRUE(near(f.at(512, 384), kWhite));
    holder->release();
}

TEST_F(SpriteDraw, ColourRectanglesDrawUntexturedAndSplitBatches) {
    Sprite* a = Sprite::create("red.png");
    a->setPosition(100, 100);
    Sprite* b = Sprite::create("red.png");
    b->setPosition(900, 100);
    renderer.beginFrame();
    a->visit(renderer, AffineTransform::identity());
    AffineTransform at = AffineTransform::translation(400, 300);
    renderer.drawColorRect(at, Rect(0, 0, 200, 100), {0, 255, 0}, 128);
    b->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    gfxtest::Frame f{gfxtest::context()->readPixels(0, 0, gfxtest::kPixelsW, gfxtest::kPixelsH)};
    EXPECT_EQ(renderer.drawCalls(), 3u);
    EXPECT_TRUE(near(f.at(500, 350), {0, 128, 0, 255}));
    EXPECT_TRUE(near(f.at(390, 350), kBlack));
    EXPECT_TRUE(near(f.at(100, 100), kRed));
    EXPECT_TRUE(near(f.at(900, 100), kRed));
}

namespace {
void put32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}
// A valid one-bit grey PNG of w × h pixels: a few hundred KB on disk for a
// picture that decodes to gigabytes.
std::string hugePng(uint32_t w, uint32_t h) {
    std::string png("\x89PNG\r\n\x1a\n", 8), ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
    chunk(png, "IHDR", ihdr);
    std::string raw(static_cast<size_t>((w + 7) / 8 + 1) * h, '\0');
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}
}  // namespace

// Refused from its header, before a byte is decoded, with a line naming it;
// and a picture that cannot be loaded is logged once, not at every request.
TEST_F(SpriteDraw, APictureLargerThanATextureIsRefusedUnreadAndLoggedOnce) {
    testsupport::TempDir dir;
    dir.write("huge.png", hugePng(20000, 20000));
    eng::platform().resourcesDir = dir.path();
    takeLogLines();
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::create("huge.png");
        EXPECT_EQ(s->getTexture(), nullptr);
    }
    eng::platform().resourcesDir = DZ_TEST_DATA_DIR;
    auto lines = takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("huge.png"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("20000 x 20000"), std::string::npos) << lines[0];
    // Within the limit the same kind of file loads.
    std::string error;
    dir.write("small.png", hugePng(64, 32));
    Image small = loadImageFile(dir.file("small.png"), &error);
    EXPECT_EQ(small.width, 64) << error;
    EXPECT_EQ(small.height, 32);
}

namespace {
// A 40 x 30 picture, transparent but for a block whose alpha falls off over
// its outer pixels: visible in columns 22..33 and rows 5..17 (from the top).
Texture* marginPicture() {
    Image img;
    img.width = 40;
    img.height = 30;
    img.rgba.assign(40 * 30 * 4, 0);
    for (int y = 5; y < 18; ++y)
        for (int x = 22; x < 34; ++x) {
            const int edge = std::min({x - 22, 33 - x, y - 5, 17 - y});
            uint8_t* p = &img.rgba[(y * 40 + x) * 4];
            p[0] = static_cast<uint8_t>(40 + x * 6);
            p[1] = static_cast<uint8_t>(250 - y * 9);
            p[2] = 120;
            p[3] = static_cast<uint8_t>(std::min(255, 60 + edge * 70));
        }
    return Texture::createWithImage(std::move(img), "margins");
}
}  // namespace

// Where the blend leaves what lies under transparent pixels alone, the quad
// covers the visible block and one pixel around it; the picture on screen is
// the one the whole quad gives. Over black, {ONE, ZERO} (whole quad: it would
// clear under transparent pixels) writes what the premultiplied blend does.
TEST_F(SpriteDraw, TransparentMarginsAreLeftOutOfTheQuadNotOutOfThePicture) {
    Texture* tex = marginPicture();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->visibleRect(), Rect(22, 5, 12, 13));
    Quad q;
    Sprite* plain = Sprite::createWithTexture(tex);
    ASSERT_TRUE(plain->fillQuad(q, AffineTransform::identity()));
    // Columns 21..34 and, counted up from the bottom, rows 30 - 19 .. 30 - 4.
    EXPECT_FLOAT_EQ(q.bl.x, 21);
    EXPECT_FLOAT_EQ(q.tr.x, 35);
    EXPECT_FLOAT_EQ(q.bl.y, 11);
    EXPECT_FLOAT_EQ(q.tr.y, 26);
    EXPECT_FLOAT_EQ(q.bl.u, 21 / 40.0f);
    EXPECT_FLOAT_EQ(q.tr.v, 4 / 30.0f);
    ASSERT_TRUE(plain->fillQuad(q, AffineTransform::identity(), BlendFunc{BlendFunc::ONE, BlendFunc::ZERO}));
    EXPECT_FLOAT_EQ(q.bl.x, 0);
    EXPECT_FLOAT_EQ(q.tr.x, 40);

    struct Case {
        float rotation, scale;
        bool flipX, flipY;
        Rect rect;  // the texture rectangle shown
    };
    const Case cases[] = {
        {0, 2, false, false, Rect(0, 0, 40, 30)},   {0, 5, true, false, Rect(0, 0, 40, 30)},
        {0, 5, false, true, Rect(0, 0, 40, 30)},    {30, 7.5f, true, true, Rect(0, 0, 40, 30)},
        {-75, 3.4f, false, false, Rect(0, 0, 40, 30)}, {10, 6, true, false, Rect(25, 2, 15, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " flip " << c.flipX << c.flipY);
        gfxtest::Frame frames[2];
        for (int whole = 0; whole < 2; ++whole) {
            Sprite* s = Sprite::createWithTexture(tex, c.rect);
            s->setPosition(500, 380);
            s->setScale(c.scale);
            s->setRotation(c.rotation);
            s->setFlippedX(c.flipX);
            s->setFlippedY(c.flipY);
            if (whole) s->setBlendFunc(BlendFunc{BlendFunc::ONE, BlendFunc::ZERO});
            frames[whole] = drawFrame(s);
        }
        // The smaller quad's interpolation may round a channel the other way.
        int differ = 0, shown = 0;
        for (size_t i = 0; i < frames[0].px.size(); i += 4) {
            for (size_t k = 0; k < 3; ++k) differ += std::abs(frames[0].px[i + k] - frames[1].px[i + k]) > 1;
            shown += frames[0].px[i] != 0;
        }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(shown, 100);
    }
}

TEST_F(SpriteDraw, AFullyTransparentPictureDrawsNothing) {
    Image img;
    img.width = img.height = 8;
    img.rgba.assign(8 * 8 * 4, 0);
    Texture* tex = Texture::createWithImage(std::move(img));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->visibleRect(), Rect());
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(100, 100);
    Quad q;
    EXPECT_FALSE(s->fillQuad(q, AffineTransform::identity()));
    drawFrame(s);
    EXPECT_EQ(renderer.quadsDrawn(), 0u);
}
