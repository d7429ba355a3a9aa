// Index of this file:
// [SECTION] utf8   decoding and splitting text
// [SECTION] fonts  the font cache, line wrapping, rendering text to a texture
// [SECTION] label  the label node: text, dimensions, colour, drawing

#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/platform/Files.h"
#include "engine/platform/Plist.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {

// Drawable pixels per design point (2 on a page at pixel ratio 2, 1 in a
// 1024 x 768 window): text is rasterised at that density, so it stays as
// sharp as the screen can show. Between 1 and 3.
float textDensity() {
    const Director& d = Director::instance();
    const Size& design = d.getWinSize();
    if (design.width <= 0 || design.height <= 0 || d.getFramePixelsW() <= 0 || d.getFramePixelsH() <= 0) return 1;
    const float k = std::min(static_cast<float>(d.getFramePixelsW()) / design.width,
                             static_cast<float>(d.getFramePixelsH()) / design.height);
    return std::clamp(k, 1.0f, 3.0f);
}

// ---------------------------------------------------------------- [SECTION] utf8

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned c = p[i];
        // The top bits of the lead byte give the sequence length: 0xC3 >> 5 is 6, so two bytes;
        // 0xE2 >> 4 is 14, so three. A stray continuation byte such as 0x80 matches none and gets
        // 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length test also catches a sequence cut off by the end of the string, so the loop
        // below never reads past it.
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The lead byte keeps only its payload bits and each further byte adds six: C3 A9 gives 3,
        // then 3 << 6 | 0x29 = 0xE9.
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: C3 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Characters that need no glyph of their own: spaces, controls, joiners, marks of direction.
bool needsNoGlyph(uint32_t cp) {
    // Counting these as missing would send a text to a fallback font merely for a no-break space
    // or a direction mark.
    return cp < 0x21 || (cp >= 0x7F && cp <= 0xA0) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || cp == 0x2060 || cp == 0xFEFF || (cp >= 0xFE00 && cp <= 0xFE0F);
}

// ---------------------------------------------------------------- [SECTION] fonts

// The engine keeps its own reference on the font library (it is counted), so
// a host that starts and stops it around us never closes it under our cached fonts.
bool ttfReady() {
    // The initialiser runs once, so a failure is logged once and remembered for the rest of the
    // program.
    static bool ok = [] {
        if (TTF_Init() == 0) return true;
        log("Label: cannot start the font renderer: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

// Looked at, not opened (a FIFO in a font's place never holds the frame up);
// what is there is read, or refused with its reason, when the font opens.
bool fileExists(const std::string& path) { return fileIsPresent(path); }

bool hasFontExtension(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    // The cast matters: tolower() is undefined for negative char values, which bytes above 0x7F
    // can be.
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

// The resource file of a font name, or empty.
std::string resolveFont(const std::string& name) {
    if (name.empty()) return {};
    // "Body" is tried as Body.ttf, Body.otf, fonts/Body.ttf, fonts/Body.otf; "Body.ttf" as itself
    // and then under fonts/. The first that opens wins.
    std::vector<std::string> candidates;
    if (hasFontExtension(name)) candidates.push_back(name);
    for (const char* dir : {"", "fonts/"}) {
        if (hasFontExtension(name)) {
            if (*dir) candidates.push_back(dir + name);
            continue;
        }
        candidates.push_back(dir + name + ".ttf");
        candidates.push_back(dir + name + ".otf");
    }
    for (const std::string& c : candidates) {
        std::string path = resourcePath(c);
        if (fileExists(path)) return path;
    }
    return {};
}

struct FontCloser {
    void operator()(TTF_Font* f) const {
        // The cache is destroyed at program exit, when the host may already have shut the library
        // down; closing a font after that is not allowed.
        if (f && TTF_WasInit()) TTF_CloseFont(f);
    }
};

// Open fonts by (path, pixel size); kept for the life of the program.
TTF_Font* openFont(const std::string& path, int size) {
    // Each font file is read once, whole and bounded, and stays in memory
    // for the fonts opened from it (the font library reads it as it draws;
    // declared first, it outlives them).
    static std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files;
    static std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> fonts;
    auto key = std::make_pair(path, size);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second.get();
    auto& bytes = files[path];
    if (!bytes) {
        auto read = std::make_shared<std::vector<uint8_t>>();
        std::string why;
        if (readRegularFile(path, limits::kFont, *read, why) != ReadStatus::Ok) {
            log("Label: cannot read the font \"%s\": %s", path.c_str(), why.c_str());
            read->clear();
        }
        bytes = std::move(read);
    }
    TTF_Font* f = nullptr;
    if (!bytes->empty()) {
        f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, size);
    }
    fonts.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(f));  // null remembered too
    return f;
}

// "FontFallbacks.plist" (read once per resources folder): an array of font
// file names in order of preference. A dictionary in the array may hold
// "FontWeights": font file name -> weight (400 regular, 700 bold), for the
// listed fonts and for any other face (a display face whose style name does
// not say how heavy it is).
struct FallbackList {
    std::vector<std::string> files;      // resolved paths, in order
    std::map<std::string, int> weights;  // resolved path -> declared weight
};

const FallbackList& fallbackList() {
    static std::string loadedFrom;
    static bool loaded = false;
    static FallbackList list;
    std::string path = resourcePath("FontFallbacks.plist");
    if (!loaded || loadedFrom != path) {
        loaded = true;
        // Noted before the file is looked for, so a missing list is not searched for again until
        // the resource path changes.
        loadedFrom = path;
        list = {};
        if (fileExists(path)) {
            PlistValue root = loadPlistFile(path);
            for (const PlistValue& v : root.array()) {
                if (v.isDict()) {
                    const PlistValue& weights = v["FontWeights"];
                    for (const std::string& name : weights.keys()) {
                        std::string f = resolveFont(name);
                        int weight = static_cast<int>(weights[name].asInt(0));
                        // Keyed by resolved path, as fontWeight() looks it up. A name without a
                        // file or a weight of zero or less is dropped, and the style name decides
                        // instead.
                        if (!f.empty() && weight > 0) list.weights[f] = weight;
                    }
                    continue;
                }
                std::string f = resolveFont(v.asString());
                if (!f.empty()) list.files.push_back(f);
            }
        }
    }
    return list;
}

// The weight of a face: as declared in the fallback list, otherwise as its
// style name says (a face that does not say is regular).
int fontWeight(const FallbackList& list, const std::string& path, TTF_Font* f) {
    const auto& declared = list.weights;
    auto it = declared.find(path);
    if (it != declared.end()) return it->second;
    const char* style = f ? TTF_FontFaceStyleName(f) : nullptr;
    if (!style) return 400;
    const std::string s = style;
    // The first word found wins, so longer words must precede those they contain: with "Light"
    // ahead of "ExtraLight", an ExtraLight face would count as 300 instead of 200.
    constexpr std::pair<const char*, int> kWords[] = {
        {"Thin", 100}, {"ExtraLight", 200}, {"Light", 300}, {"Medium", 500}, {"SemiBold", 600},
        {"ExtraBold", 800}, {"Bold", 700}, {"Black", 900}, {"Heavy", 900},
    };
    for (const auto& [word, weight] : kWords)
        if (s.find(word) != std::string::npos) return weight;
    return 400;
}

size_t missingGlyphs(TTF_Font* f, const std::vector<uint32_t>& cps) {
    // Counts occurrences, not distinct characters: a lacking letter used three times adds three.
    size_t missing = 0;
    for (uint32_t cp : cps)
        if (!needsNoGlyph(cp) && !TTF_GlyphIsProvided32(f, cp)) ++missing;
    return missing;
}

struct Range {
    uint32_t lo, hi;
    const char* tag;
    bool rtl;
};
// Both ends of a range are included and no two ranges overlap, so the order of rows does not
// change the result.
constexpr Range kScripts[] = {
    {0x0041, 0x005A, "Latn", false}, {0x0061, 0x007A, "Latn", false}, {0x00C0, 0x024F, "Latn", false},
    {0x1E00, 0x1EFF, "Latn", false}, {0x0370, 0x03FF, "Grek", false}, {0x0400, 0x052F, "Cyrl", false},
    {0x0530, 0x058F, "Armn", false}, {0x0590, 0x05FF, "Hebr", true},  {0xFB1D, 0xFB4F, "Hebr", true},
    {0x0600, 0x06FF, "Arab", true},  {0x0750, 0x077F, "Arab", true},  {0x08A0, 0x08FF, "Arab", true},
    {0xFB50, 0xFDFF, "Arab", true},  {0xFE70, 0xFEFF, "Arab", true},  {0x0700, 0x074F, "Syrc", true},
    {0x0780, 0x07BF, "Thaa", true},  {0x0900, 0x097F, "Deva", false}, {0x0980, 0x09FF, "Beng", false},
    {0x0A00, 0x0A7F, "Guru", false}, {0x0A80, 0x0AFF, "Gujr", false}, {0x0B00, 0x0B7F, "Orya", false},
    {0x0B80, 0x0BFF, "Taml", false}, {0x0C00, 0x0C7F, "Telu", false}, {0x0C80, 0x0CFF, "Knda", false},
    {0x0D00, 0x0D7F, "Mlym", false}, {0x0D80, 0x0DFF, "Sinh", false}, {0x0E00, 0x0E7F, "Thai", false},
    {0x0E80, 0x0EFF, "Laoo", false}, {0x0F00, 0x0FFF, "Tibt", false}, {0x1000, 0x109F, "Mymr", false},
    {0x10A0, 0x10FF, "Geor", false}, {0x1100, 0x11FF, "Hang", false}, {0x1200, 0x139F, "Ethi", false},
    {0x1780, 0x17FF, "Khmr", false}, {0x3040, 0x309F, "Hira", false}, {0x30A0, 0x30FF, "Kana", false},
    {0x3400, 0x4DBF, "Hani", false}, {0x4E00, 0x9FFF, "Hani", false}, {0xAC00, 0xD7AF, "Hang", false},
};

// Squared distance, in pixels, from every pixel to the nearest pixel where
// `inside` is set (0 inside): the exact one-dimensional transform (the lower
// envelope of parabolas) along the rows, then along the columns.
constexpr double kFarAway = 1e12;  // beyond any real squared distance of a label

void distanceAlong(const std::vector<double>& f, int n, std::vector<double>& d, std::vector<int>& v,
                   std::vector<double>& z) {
    const double inf = std::numeric_limits<double>::infinity();
    auto meet = [&f](int q, int p) {
        return ((f[static_cast<size_t>(q)] + double(q) * q) - (f[static_cast<size_t>(p)] + double(p) * p)) /
               (2.0 * (q - p));
    };
    size_t k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        double at = meet(q, v[k]);
        while (at <= z[k]) {
            --k;
            at = meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = at;
        z[k + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const int p = v[k];
        d[static_cast<size_t>(q)] = double(q - p) * (q - p) + f[static_cast<size_t>(p)];
    }
}

std::vector<double> squaredDistances(const std::vector<uint8_t>& inside, int w, int h) {
    std::vector<double> grid(inside.size());
    for (size_t i = 0; i < inside.size(); ++i) grid[i] = inside[i] ? 0.0 : kFarAway;
    const size_t n = static_cast<size_t>(std::max(w, h));
    std::vector<double> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (int y = 0; y < h; ++y) {
        double* row = grid.data() + static_cast<size_t>(y) * w;
        std::copy(row, row + w, f.begin());
        distanceAlong(f, w, d, v, z);
        std::copy(d.begin(), d.begin() + w, row);
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[static_cast<size_t>(y)] = grid[static_cast<size_t>(y) * w + x];
        distanceAlong(f, h, d, v, z);
        for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y) * w + x] = d[static_cast<size_t>(y)];
    }
    return grid;
}

// The rings around the letters of `text` (straight alpha, the letters in its
// alpha), `margin` pixels wider on every side, with `k` pixels to a point.
Image outlineImage(const Image& text, const std::vector<TextOutline>& rings, int margin, float k) {
    const int w = text.width + 2 * margin, h = text.height + 2 * margin;
    std::vector<uint8_t> inside(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            inside[static_cast<size_t>(y + margin) * w + x + margin] =
                text.rgba[(static_cast<size_t>(y) * text.width + x) * 4 + 3] >= 128;
    const std::vector<double> dist2 = squaredDistances(inside, w, h);

    std::vector<float> out(static_cast<size_t>(w) * h * 4, 0.0f);  // premultiplied
    for (const TextOutline& ring : rings) {
        const float reach = ring.width * k;
        const int dx = static_cast<int>(std::lround(ring.offset.x * k));
        const int dy = static_cast<int>(std::lround(-ring.offset.y * k));  // rows run down
        const float a0 = ring.opacity / 255.0f;
        const float r = ring.color.r / 255.0f, g = ring.color.g / 255.0f, b = ring.color.b / 255.0f;
        for (int y = 0; y < h; ++y) {
            const int sy = y - dy;
            if (sy < 0 || sy >= h) continue;
            for (int x = 0; x < w; ++x) {
                const int sx = x - dx;
                if (sx < 0 || sx >= w) continue;
                // Full within the reach, a one-pixel soft edge beyond it.
                const float dist = static_cast<float>(std::sqrt(dist2[static_cast<size_t>(sy) * w + sx]));
                const float cover = std::clamp(reach + 0.5f - dist, 0.0f, 1.0f);
                if (cover <= 0) continue;
                const float a = cover * a0;
                float* px = &out[(static_cast<size_t>(y) * w + x) * 4];
                px[0] = r * a + px[0] * (1 - a);
                px[1] = g * a + px[1] * (1 - a);
                px[2] = b * a + px[2] * (1 - a);
                px[3] = a + px[3] * (1 - a);
            }
        }
    }
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(out.size());
    for (size_t i = 0; i < out.size(); i += 4) {
        const float a = out[i + 3];
        for (int c = 0; c < 3; ++c)
            img.rgba[i + c] = a > 0 ? static_cast<uint8_t>(std::lround(std::clamp(out[i + c] / a, 0.0f, 1.0f) * 255)) : 0;
        img.rgba[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
    return img;
}

}  // namespace

// The first character that falls in a range decides for the whole text. ASCII digits, spaces and
// punctuation are in none, so "12" followed by Hebrew is right-to-left, while a Latin word
// followed by Hebrew is left-to-right. With no match the default TextScript is returned.
TextScript detectScript(const std::string& utf8) {
    for (uint32_t cp : decodeUtf8(utf8))
        for (const Range& r : kScripts)
            if (cp >= r.lo && cp <= r.hi) return {r.tag, r.rtl};
    return {};
}

// ---------------------------------------------------------------- [SECTION] label

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    Label* l = new Label();
    l->anchor_ = Vec2(0.5f, 0.5f);
    l->transformChanged();
    l->text_ = text;
    l->fontName_ = fontName;
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->render();
    l->autorelease();
    return l;
}

void Label::setString(const std::string& text) {
    // This setter and those below return early on an equal value because render() rasterises the
    // whole text and makes a new texture.
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    // Lets a new name that cannot be loaded be logged in its turn.
    loggedMissingFont_ = false;
    render();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    render();
}

void Label::setDimensions(const Size& d) {
    if (d == dimensions_) return;
    dimensions_ = d;
    render();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    render();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    render();
}

void Label::setOutlines(const std::vector<TextOutline>& rings) {
    auto same = [](const TextOutline& a, const TextOutline& b) {
        return a.color == b.color && a.width == b.width && a.offset.x == b.offset.x && a.offset.y == b.offset.y &&
               a.opacity == b.opacity;
    };
    if (rings.size() == outlines_.size() && std::equal(rings.begin(), rings.end(), outlines_.begin(), same)) return;
    outlines_ = rings;
    render();
}

void Label::setTopColor(const Color3B& top) {
    hasTopColor_ = true;
    topColor_ = top;
}

void Label::clearTopColor() { hasTopColor_ = false; }

// Shrinks the font to fit the width; it breaks no lines and ignores the height. At size 30 with
// text 400 wide and room for 300, floor(30 × 300 / 400) gives 22. It never enlarges, and does
// nothing when the last render() produced no text.
void Label::wrapText(const Size& size) {
    if (textWidth_ <= 0 || size.width <= 0) return;
    float fitted = std::floor(fontSize_ * size.width / textWidth_);
    if (fitted < fontSize_ && fitted >= 1) setFontSize(fitted);
}

void Label::render() {
    texture_.reset();
    outlineTexture_.reset();
    outlineMargin_ = 0;
    usedFont_.clear();
    textWidth_ = 0;
    setContentSize(Size());
    if (!ttfReady()) return;

    std::string primary = resolveFont(fontName_);
    const float k = textDensity();
    int px = std::max(1, static_cast<int>(std::lround(fontSize_ * k)));
    TTF_Font* font = primary.empty() ? nullptr : openFont(primary, px);
    if (!font) {
        if (!loggedMissingFont_) log("Label: cannot load the font \"%s\"", fontName_.c_str());
        loggedMissingFont_ = true;
        return;
    }
    if (text_.empty()) return;

    // A font that lacks glyphs for the text gives way to a fallback that has
    // them all, the one nearest the primary face's weight first (list order
    // among equals); when none has them all, the one that lacks the fewest.
    std::vector<uint32_t> cps = decodeUtf8(text_);
    std::string used = primary;
    size_t missing = missingGlyphs(font, cps);
    if (missing > 0) {
        const FallbackList& list = fallbackList();
        const int weight = fontWeight(list, primary, font);
        int bestGap = 0;
        for (const std::string& alt : list.files) {
            if (alt == primary) continue;
            TTF_Font* f = openFont(alt, px);
            if (!f) continue;
            size_t m = missingGlyphs(f, cps);
            int gap = std::abs(fontWeight(list, alt, f) - weight);
            if (m < missing || (m == missing && used != primary && gap < bestGap)) {
                font = f;
                used = alt;
                missing = m;
                bestGap = gap;
            }
        }
    }

    TextScript script = detectScript(text_);
    TTF_SetFontScriptName(font, script.tag);
    TTF_SetFontDirection(font, script.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    int align = hAlign_ == TextHAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                : hAlign_ == TextHAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_CENTER;
    TTF_SetFontWrappedAlign(font, align);

    const SDL_Color white{255, 255, 255, 255};
    Uint32 wrap = dimensions_.width > 0 ? static_cast<Uint32>(std::lround(dimensions_.width * k)) : 0;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), white, wrap);
    if (!s) {
        log("Label: cannot render \"%s\": %s", text_.c_str(), TTF_GetError());
        return;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return;

    // Place the rendered text in its box.
    const int tw = rgba->w, th = rgba->h;
    const int bw = dimensions_.width > 0 ? static_cast<int>(std::lround(dimensions_.width * k)) : tw;
    const int bh = dimensions_.height > 0 ? static_cast<int>(std::lround(dimensions_.height * k)) : th;
    Image img;
    img.width = bw;
    img.height = bh;
    img.rgba.assign(static_cast<size_t>(bw) * bh * 4, 0);
    int ox = hAlign_ == TextHAlignment::Left ? 0 : hAlign_ == TextHAlignment::Right ? bw - tw : (bw - tw) / 2;
    int oy = vAlign_ == TextVAlignment::Top ? 0 : vAlign_ == TextVAlignment::Bottom ? bh - th : (bh - th) / 2;
    SDL_LockSurface(rgba);
    for (int y = 0; y < th; ++y) {
        int dy = y + oy;
        if (dy < 0 || dy >= bh) continue;
        int x0 = std::max(0, -ox), x1 = std::min(tw, bw - ox);
        if (x1 <= x0) continue;
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x0 * 4;
        std::memcpy(img.rgba.data() + (static_cast<size_t>(dy) * bw + (x0 + ox)) * 4, src,
                    static_cast<size_t>(x1 - x0) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);

    // Sizes in points: the texture has k pixels to each.
    textWidth_ = static_cast<float>(tw) / k;
    usedFont_ = used;
    if (!outlines_.empty()) {
        float reach = 0;
        for (const TextOutline& ring : outlines_)
            reach = std::max(reach, ring.width + std::max(std::fabs(ring.offset.x), std::fabs(ring.offset.y)));
        const int margin = static_cast<int>(std::ceil(reach * k)) + 2;
        outlineTexture_ = RefPtr<Texture>(Texture::createWithImage(outlineImage(img, outlines_, margin, k)));
        outlineMargin_ = static_cast<float>(margin) / k;
    }
    texture_ = RefPtr<Texture>(Texture::createWithImage(std::move(img)));
    setContentSize(k == 1 ? Size(static_cast<float>(bw), static_cast<float>(bh))
                          : Size(dimensions_.width > 0 ? dimensions_.width : static_cast<float>(bw) / k,
                                 dimensions_.height > 0 ? dimensions_.height : static_cast<float>(bh) / k));
}

void Label::draw(Renderer& r, const AffineTransform& nodeToWorld) {
    Texture* tex = texture_.get();
    if (!tex || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    const float w = contentSize_.width, h = contentSize_.height;
    if (Texture* rings = outlineTexture_.get()) {
        if (Quad* q = r.allocQuads(rings, blend_, 1)) {
            uint8_t c[4];
            premultipliedColor(Color3B{255, 255, 255}, opacity_, c);  // the rings keep their own colours
            const float m = outlineMargin_;
            fillQuad(*q, nodeToWorld, -m, -m, w + m, h + m, 0, 0, 1, 1, c);
        }
    }
    Quad* q = r.allocQuads(tex, blend_, 1);
    if (!q) return;
    uint8_t c[4];
    premultipliedColor(color_, opacity_, c);
    fillQuad(*q, nodeToWorld, 0, 0, w, h, 0, 0, 1, 1, c);
    if (hasTopColor_) {
        // The letters once more in the top colour, fading out towards the bottom.
        Quad* shade = r.allocQuads(tex, blend_, 1);
        if (!shade) return;
        uint8_t top[4];
        premultipliedColor(topColor_, opacity_, top);
        fillQuad(*shade, nodeToWorld, 0, 0, w, h, 0, 0, 1, 1, top);
        const uint8_t clear[4] = {0, 0, 0, 0};
        std::memcpy(&shade->bl.r, clear, 4);
        std::memcpy(&shade->br.r, clear, 4);
    }
}

// Reports the text as set, even when nothing could be rendered.
void Label::dumpExtraFields(JsonObject& o) const { o.str("text", text_); }

}  // namespace eng
