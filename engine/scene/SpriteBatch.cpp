/*
 * Collects the quads of a tree of sprites in one array and draws those that share the batch's
 * texture together. visit resets the count, gather walks the tree and appends quads, and submit
 * draws what has piled up. Whatever cannot join the array forces a submit first, which keeps the
 * drawing order that of the tree.
 */
#include "engine/scene/SpriteBatch.h"

#include "engine/render/TextureCache.h"

namespace eng {

SpriteBatch* SpriteBatch::create(const std::string& file, size_t capacity) {
    SpriteBatch* b = createWithTexture(TextureCache::instance().addImage(file), capacity);
    b->file_ = file;
    return b;
}

SpriteBatch* SpriteBatch::createWithTexture(Texture* tex, size_t capacity) {
    SpriteBatch* b = new SpriteBatch();
    b->texture_ = RefPtr<Texture>(tex);
    if (tex) b->file_ = tex->fileName();
    // Never leaves the capacity at 0, which the doubling in gather could not grow.
    b->reserve(capacity ? capacity : kDefaultCapacity);
    b->autorelease();
    return b;
}

void SpriteBatch::reserve(size_t n) {
    if (n <= capacity_) return;
    capacity_ = n;
    quads_.resize(capacity_);
}

void SpriteBatch::addChild(Node* child, int z, int tag) {
    Node::addChild(child, z, tag);
    // Grow ahead of drawing: room doubles when the children outgrow it.
    if (children_.size() > capacity_) reserve(std::max(children_.size(), capacity_ * 2));
}

void SpriteBatch::submit(Renderer& r) {
    if (count_) r.drawQuads(texture_.get(), blend_, quads_.data(), count_);
    count_ = 0;
}

void SpriteBatch::gather(Renderer& r, Node* n, const AffineTransform& parentToWorld) {
    if (!n->isVisible()) return;
    Sprite* s = dynamic_cast<Sprite*>(n);
    if (!s) {
        // Not a sprite: drawn the ordinary way, in its place in the order.
        submit(r);
        n->visit(r, parentToWorld);
        return;
    }
    AffineTransform world = parentToWorld * s->nodeToParentTransform();
    s->sortAllChildren();
    const auto& kids = s->getChildren();
    size_t i = 0;
    // Children with a negative z lie behind their parent, so they are gathered before its quad; i
    // carries on to the rest afterwards.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) gather(r, kids[i], world);
    if (s->getTexture() == texture_.get()) {
        if (count_ == capacity_) reserve(capacity_ * 2);
        if (s->fillQuad(quads_[count_], world, blend_)) ++count_;
    } else {
        // A sprite of another picture: correct, though it splits the batch.
        submit(r);
        s->draw(r, world);
    }
    for (; i < kids.size(); ++i) gather(r, kids[i], world);
}

void SpriteBatch::visit(Renderer& r, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    AffineTransform world = parentToWorld * nodeToParentTransform();
    sortAllChildren();
    count_ = 0;
    for (Node* c : children_) gather(r, c, world);
    submit(r);
}

}  // namespace eng
