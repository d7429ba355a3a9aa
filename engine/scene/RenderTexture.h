#pragma once
// An off-screen picture that nodes are drawn into. Between begin() and end()
// drawing goes into the texture, whose pixels are its points (origin
// bottom-left); visit(node) draws a node there with the node's own transform
// to its parent, ignoring the node's ancestors. The render texture shows its
// picture through a display sprite centred in its content rectangle, so a
// render texture of the design size at (512, 384) covers the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace eng {

class RenderTexture : public Node {
public:
    // Null for a size below one pixel. Starts fully transparent.
    static RenderTexture* create(int w, int h);
    ~RenderTexture() override;
    const char* typeName() const override { return "RenderTexture"; }

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws `node` and its children into the texture (between begin and end).
    void visit(Node* node);
    using Node::visit;
    void end();
    // Clears the whole texture (outside begin/end); transparent by default.
    void clear(float r = 0, float g = 0, float b = 0, float a = 0);

    Sprite* getSprite() const { return sprite_; }
    Texture* getTexture() const { return texture_.get(); }
    int pixelsWide() const { return w_; }
    int pixelsHigh() const { return h_; }

    // The pixels as stored (premultiplied), RGBA rows top-down. Empty
    // without a GL context.
    std::vector<uint8_t> readPixels();

    // Losing the GL context: every render texture keeps what is needed to
    // paint its picture again (what was drawn into it since its last clear,
    // folded into a copy of its pixels from time to time while the context
    // still works). forgetAllTargets() when the context is gone;
    // restoreAllTargets() in the new one (the renderer ready), which paints
    // every render texture as it was.
    static void forgetAllTargets();
    static void restoreAllTargets();
    // Folds every render texture's drawing into a copy of its pixels now
    // (going to the background, where a phone may take the context).
    static void keepAllPictures();
    // Draws after which the drawing is folded into a copy of the pixels.
    static constexpr size_t kQuadsBeforeReadBack = 4096;
    // Quads waiting to be drawn again on a new context (tests).
    size_t loggedQuads() const { return log_.quads; }
    // Writes the picture as a PNG with its alpha channel (straight alpha). A
    // relative path is taken in the writable data directory. False, with one
    // log line, on failure.
    bool saveToFile(const std::string& path);
    // The same PNG in memory; false with the reason in `why`.
    bool toPng(std::vector<uint8_t>& png, std::string& why);

private:
    RenderTexture();
    bool ensureTarget();
    void readBackIntoLog();
    void repaint();
    std::vector<uint8_t> framebufferRows();  // bottom-up, as GL holds them

    int w_ = 0, h_ = 0;
    RefPtr<Texture> texture_;
    Sprite* sprite_ = nullptr;  // child
    uint32_t fbo_ = 0;
    Renderer* drawingWith_ = nullptr;  // set between begin() and end()
    TargetLog log_;
};

}  // namespace eng
