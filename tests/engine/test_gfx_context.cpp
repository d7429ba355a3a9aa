// The GL context: read-back orientation, screenshots, resizing the offscreen surface.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <filesystem>

#include "engine/render/GLContext.h"
#include "engine/render/Texture.h"
#include "test_gfx_support.h"

using namespace eng;

namespace {

// Clears the bottom half red and the top half blue.
void paintHalves(int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, w, h / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, h / 2, w, h - h / 2);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

class GLContextTest : public gfxtest::GfxTest {};

TEST_F(GLContextTest, ReadsRowsTopDownAndSavesTheFrame) {
    GLContext* ctx = gfxtest::context();
    paintHalves(ctx->pixelWidth(), ctx->pixelHeight());
    std::vector<uint8_t> px = ctx->readPixels(0, 0, ctx->pixelWidth(), ctx->pixelHeight());
    ASSERT_EQ(px.size(), static_cast<size_t>(ctx->pixelWidth()) * ctx->pixelHeight() * 4);
    EXPECT_EQ(px[2], 255);             // first row: the top, blue
    EXPECT_EQ(px[px.size() - 4], 255); // last row: the bottom, red

    std::filesystem::path out = std::filesystem::temp_directory_path() / "dz_gfx_frame.png";
    ASSERT_TRUE(ctx->savePng(out.string()));
    Image img = loadImageFile(out.string());
    ASSERT_EQ(img.width, ctx->pixelWidth());
    ASSERT_EQ(img.height, ctx->pixelHeight());
    EXPECT_EQ(img.rgba[2], 255);
    EXPECT_EQ(img.rgba[img.rgba.size() - 4], 255);
    EXPECT_EQ(img.rgba[3], 255);
    std::filesystem::remove(out);
}

TEST_F(GLContextTest, ResizingGivesASurfaceOfTheNewSize) {
    GLContext::Options o;
    o.width = 160;
    o.height = 120;
    o.headless = true;
    auto own = GLContext::create(o);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->pixelWidth(), 160);
    own->resize(400, 300);
    EXPECT_EQ(own->pixelWidth(), 400);
    EXPECT_EQ(own->pixelHeight(), 300);
    paintHalves(400, 300);
    // The far corner of the new size holds what was drawn there.
    std::vector<uint8_t> corner = own->readPixels(399, 299, 1, 1);
    EXPECT_EQ(corner[2], 255);
    std::vector<uint8_t> low = own->readPixels(399, 0, 1, 1);
    EXPECT_EQ(low[0], 255);
    own.reset();
    gfxtest::context()->makeCurrent();
}
