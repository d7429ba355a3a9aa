#pragma once
// Shared set-up for the drawing tests: one offscreen GL ES context for the
// process (512 x 384 pixels, so the 1024 x 768 design space is halved), a
// renderer on the director, the test pictures as resources, and the log
// captured through the trace.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoggedLines.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Ref.h"
#include "engine/core/Trace.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace gfxtest {

constexpr int kPixelsW = 512, kPixelsH = 384;

struct RGBA {
    int r = 0, g = 0, b = 0, a = 0;
};

inline ::testing::AssertionResult near(const RGBA& got, const RGBA& want, int tol = 3) {
    auto off = [&](int a, int b) { return a - b > tol || b - a > tol; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a
                                             << ") want (" << want.r << "," << want.g << "," << want.b << ","
                                             << want.a << ")";
    return ::testing::AssertionSuccess();
}

inline eng::GLContext* context() {
    static std::unique_ptr<eng::GLContext> ctx = [] {
        eng::GLContext::Options o;
        o.width = kPixelsW;
        o.height = kPixelsH;
        o.headless = true;
        return eng::GLContext::create(o);
    }();
    return ctx.get();
}

// The frame's pixels, rows top-down, as the window shows them.
struct Frame {
    std::vector<uint8_t> px;
    // Colour at a design point (origin bottom-left, y up).
    RGBA at(float x, float y) const {
        int px_x = static_cast<int>(x * kPixelsW / 1024.0f), px_y = static_cast<int>(y * kPixelsH / 768.0f);
        px_x = std::clamp(px_x, 0, kPixelsW - 1);
        px_y = std::clamp(px_y, 0, kPixelsH - 1);
        size_t i = (static_cast<size_t>(kPixelsH - 1 - px_y) * kPixelsW + px_x) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
};

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        ASSERT_NE(context(), nullptr) << "no offscreen GL ES context";
        context()->makeCurrent();
        eng::platform().resourcesDir = DZ_TEST_DATA_DIR;
        eng::Director& d = eng::Director::instance();
        d.setDesignSize(eng::Size(1024, 768));
        d.setFramePixels(kPixelsW, kPixelsH);
        ASSERT_TRUE(renderer.init());
        d.setRenderer(&renderer);
        eng::Trace::instance().startCapture();
    }
    void TearDown() override {
        eng::Trace::instance().stopCapture();
        eng::Director::instance().setRenderer(nullptr);
        eng::ReleasePool::instance().drain();
        eng::TextureCache::instance().removeAllTextures();
    }

    // Draws `root` as the whole frame and reads the frame back.
    Frame drawFrame(eng::Node* root) {
        renderer.beginFrame();
        if (root) root->visit(renderer, eng::AffineTransform::identity());
        renderer.endFrame();
        return Frame{context()->readPixels(0, 0, kPixelsW, kPixelsH)};
    }

    // Log lines written since the test started (or since the last call).
    std::vector<std::string> takeLogLines() {
        return testsupport::logLines(eng::Trace::instance().takeCaptured());
    }

    eng::Renderer renderer;
};

}  // namespace gfxtest
