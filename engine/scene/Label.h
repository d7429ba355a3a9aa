#pragma once
// Text in a TrueType font. The text is rendered in white and tinted by the
// node's colour; the content size is the rendered size (the dimensions where
// they are set: a width wraps the text, a height of 0 is automatic).
//
// Fonts are resource files named by the game ("Arial", "GROBOLD", or a file
// name with its extension). When the font lacks glyphs for the text, the fonts
// listed in "FontFallbacks.plist" (an array of font file names) are tried:
// of those that have every glyph, the one nearest the weight of the named
// font (weights as the list's "FontWeights" declares them, else as the faces'
// style names say), the list's order among equals. The script and direction
// of the text are given to the shaper, so Arabic, Hebrew and the Indic
// scripts come out joined and in order.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

enum class TextHAlignment { Left, Center, Right };

// A ring around the letters, drawn under them in its own colour (the label's
// colour tints only the letters). A ring shifted by an offset is a drop shadow.
struct TextOutline {
    Color3B color;
    float width = 0;       // points beyond the letters' edge
    Vec2 offset;           // points, x right and y up
    uint8_t opacity = 255;
};
enum class TextVAlignment { Top, Center, Bottom };

// The writing system of a text for shaping: an ISO 15924 tag and whether it
// runs right to left. Taken from the first letter that belongs to a script.
struct TextScript {
    const char* tag = "Latn";
    bool rightToLeft = false;
};
TextScript detectScript(const std::string& utf8);

class Label : public Node {
public:
    // Never null; a font that cannot be found gives an empty label and one log line.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::Center,
                         TextVAlignment v = TextVAlignment::Top);
    const char* typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // Width to wrap at (0: no wrapping) and box height (0: as tall as the text).
    void setDimensions(const Size& d);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);

    // Rings under the letters, the first drawn first (outermost); none by
    // default. They spill outside the content box: the box stays the text's.
    void setOutlines(const std::vector<TextOutline>& rings);
    const std::vector<TextOutline>& getOutlines() const { return outlines_; }
    // The letters shade from `top` at the top of the box down to the
    // label's colour at its bottom.
    void setTopColor(const Color3B& top);
    void clearTopColor();

    // Fit to width: shrinks the font (never grows it) so the rendered text
    // is at most size.width wide; the new size is cut to a whole number.
    void wrapText(const Size& size);

    // Font file the text was rendered with (a fallback when the named font
    // lacked glyphs); empty when nothing could be rendered.
    const std::string& getUsedFontFile() const { return usedFont_; }
    Texture* getTexture() const { return texture_.get(); }
    // Width of the text as rendered, before any box is applied.
    float getTextWidth() const { return textWidth_; }

    void draw(Renderer& r, const AffineTransform& nodeToWorld) override;

    // Font files may have come since (a package that arrived later): the
    // fallback list is read again and fonts that could not be opened are
    // tried again. Labels already made keep their pictures until told
    // (renderAgainIfIncomplete).
    static void fontFilesChanged();
    // Renders the text again if its last rendering lacked its font or some
    // of its glyphs; true when that changed it.
    bool renderAgainIfIncomplete();

protected:
    void dumpExtraFields(JsonObject& o) const override;

private:
    void render();

    std::string text_, fontName_, usedFont_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Center;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    RefPtr<Texture> texture_;
    std::vector<TextOutline> outlines_;
    RefPtr<Texture> outlineTexture_;  // the rings, in their colours
    float outlineMargin_ = 0;         // points the rings' picture reaches beyond the box
    bool hasTopColor_ = false;
    Color3B topColor_;
    float textWidth_ = 0;
    bool building_ = false;
    bool loggedMissingFont_ = false;
    bool incomplete_ = false;  // the last rendering lacked the font or glyphs
};

}  // namespace eng
