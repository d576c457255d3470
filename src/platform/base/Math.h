/*
 * Provides float vectors, a colour, a rectangle and a 2D affine map, all plain values whose
 * operations return new values and keep no state. Points are carried through an Affine with Apply,
 * and maps combine with operator* so that the right-hand one acts first. Equality compares floats
 * exactly, and division and interpolation do no range checks of their own.
 */
#pragma once
// Small value types shared by the whole engine layer. Canvas and world coordinates have their
// origin at the bottom-left and y growing upwards.
#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Multiplies component by component, as for a scale per axis; this is not a dot product.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Bounds {
    float x = 0, y = 0, w = 0, h = 0;  // x, y is the bottom-left corner
    constexpr bool operator==(const Bounds&) const = default;
    constexpr float Right() const { return x + w; }
    constexpr float Top() const { return y + h; }
    // All four edges count as inside, so a point on an edge shared by two rectangles is in both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    // Rectangles that do not overlap give zero width or height, not a negative size: spans 0 to 10
    // and 20 to 30 give x 20 and width 0.
    static Bounds Intersect(const Bounds& a, const Bounds& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Top(), b.Top());
        return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Positive angles turn counterclockwise with y upwards: 90 degrees takes (1, 0) to (0, 1), up
    // to rounding.
    static Affine Rotate(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // (this * o)(p) == this(o(p))
    Affine operator*(const Affine& o) const {
        // Order matters: Translate({10, 0}) * Scale({2, 2}) takes x = 3 to 16, the reverse product
        // takes it to 26.
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, for directions and sizes rather than positions.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    Affine Inverse() const {
        const float det = Determinant();
        // A map that flattens the plane has no inverse; the all-zero map returned instead sends
        // every point to the origin.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted linear part: scale 2 with tx 10 inverts
        // to scale 0.5 with tx -5, so 16 goes back to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Length of the unit x and y vectors after the map (the scale a drawing gets).
    Vec2 AxisScale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

// t is not clamped: Lerp(10, 20, 1.5) gives 25. Pass t through Clamp01 first where the result must
// stay between a and b.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
inline Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace engine
