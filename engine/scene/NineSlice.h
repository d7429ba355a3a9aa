#pragma once
// A picture stretched by its cap insets: the corners keep their size, the
// edges stretch along one axis and the centre in both. The insets are the
// centre rectangle of the picture (x from the left, y from the top, in
// picture pixels); an empty rectangle means the middle third each way.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

class NineSlice : public Node {
public:
    // Never null; a missing picture gives an empty node of size (0, 0).
    static NineSlice* create(const std::string& file, const Rect& capInsets = Rect());
    static NineSlice* createWithTexture(Texture* tex, const Rect& capInsets = Rect());
    const char* typeName() const override { return "NineSlice"; }

    void setCapInsets(const Rect& insets) { insets_ = insets; }
    const Rect& getCapInsets() const { return insets_; }
    // The drawn size (same as the content size).
    void setPreferredSize(const Size& s) { setContentSize(s); }
    const Size& getPreferredSize() const { return contentSize_; }
    Texture* getTexture() const { return texture_.get(); }

    void draw(Renderer& r, const AffineTransform& nodeToWorld) override;
    // The nine quads for a transform (fewer when a band has no size).
    size_t fillQuads(Quad out[9], const AffineTransform& m) const;

protected:
    const char* dumpTextureName() const override { return file_.empty() ? nullptr : file_.c_str(); }

private:
    RefPtr<Texture> texture_;
    std::string file_;
    Rect insets_;
};

}  // namespace eng
