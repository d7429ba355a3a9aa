#pragma once
// Many sprites of one picture drawn in one draw call. Children are sprites of
// the batch's picture (their own texture rectangles, flips, tints and
// opacities apply; the batch's blend function is used for all). The room for
// quads grows as children are added.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace eng {

class SpriteBatch : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    // Never null; a missing picture gives a batch that draws nothing.
    static SpriteBatch* create(const std::string& file, size_t capacity = kDefaultCapacity);
    static SpriteBatch* createWithTexture(Texture* tex, size_t capacity = kDefaultCapacity);
    const char* typeName() const override { return "SpriteBatch"; }

    Texture* getTexture() const { return texture_.get(); }
    // Quads the batch has room for without growing.
    size_t getCapacity() const { return capacity_; }

    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;
    void visit(Renderer& r, const AffineTransform& parentToWorld) override;

protected:
    const char* dumpTextureName() const override { return file_.empty() ? nullptr : file_.c_str(); }

private:
    void reserve(size_t n);
    void gather(Renderer& r, Node* n, const AffineTransform& parentToWorld);
    void submit(Renderer& r);

    RefPtr<Texture> texture_;
    std::string file_;
    size_t capacity_ = 0;
    std::vector<Quad> quads_;
    size_t count_ = 0;
};

}  // namespace eng
