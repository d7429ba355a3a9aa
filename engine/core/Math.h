#pragma once
// Points, sizes, rectangles, colours and 2D affine transforms.
// Coordinates: points, origin bottom-left, y up. Angles in degrees; a positive
// rotation turns clockwise.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.0f; }

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2& o) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    float midY() const { return origin.y + size.height * 0.5f; }
    // Edges count as inside on all four sides, so a point on the border shared by two adjacent
    // rectangles is in both. A NaN coordinate fails every comparison and is never inside.
    bool containsPoint(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
    bool intersectsRect(const Rect& r) const {
        // Tests for a gap on either axis and negates it. The comparisons are strict, so rectangles
        // that merely touch do intersect: x ranges 0 to 10 and 10 to 20 overlap.
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const = default;
};
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

// x' = a·x + c·y + tx ; y' = b·x + d·y + ty
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise rotation by `degrees` in a y-up space.
    static AffineTransform rotation(float degrees) {
        float r = degToRad(degrees), cs = std::cos(r), sn = std::sin(r);
        // With 90 degrees this is about {0, -1, 1, 0}, which takes (1, 0) to (0, -1): from right
        // to down, hence clockwise.
        return {cs, -sn, sn, cs, 0, 0};
    }

    // The identity bit for bit (a −0 is not): a few integer compares.
    bool isIdentity() const {
        static constexpr AffineTransform kIdentity{};
        return std::memcmp(this, &kIdentity, sizeof kIdentity) == 0;
    }
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    // (*this) · o : apply o first, then this.
    AffineTransform operator*(const AffineTransform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A collapsed node (scale 0) has no inverse: every point maps to NaN,
        // so no containment test can succeed in its space.
        if (det == 0) {
            float nan = std::numeric_limits<float>::quiet_NaN();
            return {0, 0, 0, 0, nan, nan};
        }
        float id = 1.0f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    // Axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const {
        Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                     apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// GL blend factors (numeric values of the GL enums, so this header needs no GL).
struct BlendFunc {
    uint32_t src = 1;       // GL_ONE
    uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    static constexpr uint32_t ZERO = 0, ONE = 1, SRC_COLOR = 0x0300, ONE_MINUS_SRC_COLOR = 0x0301,
                              SRC_ALPHA = 0x0302, ONE_MINUS_SRC_ALPHA = 0x0303, DST_ALPHA = 0x0304,
                              ONE_MINUS_DST_ALPHA = 0x0305, DST_COLOR = 0x0306, ONE_MINUS_DST_COLOR = 0x0307;
};
// For colours already multiplied by their alpha; equal to a default-constructed BlendFunc.
constexpr BlendFunc kBlendPremultiplied{BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_ALPHA};
// Weights the source by its alpha and adds it to the destination, so drawing can only brighten and
// alpha 0 changes nothing.
constexpr BlendFunc kBlendAdditive{BlendFunc::SRC_ALPHA, BlendFunc::ONE};

}  // namespace eng
