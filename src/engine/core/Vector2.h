/*
 * Provides 2D vector arithmetic as a small value type. The plain operators work component by
 * component and return a new vector, while the compound ones change the vector in place and return
 * it for chaining. Distance and normalized both go through magnitude, which is the square root of
 * sqrMagnitude.
 */
#pragma once

#include <cmath>

namespace eng {

// A 2D point or direction in world units: two 32-bit floats, y pointing up.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; tolerant comparisons live with the geometry code.
    constexpr bool operator==(const Vector2&) const = default;

    // Avoids the square root, which suits comparing lengths, provided the limit is squared too:
    // test against 9 for a reach of 3.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        const float m = magnitude();
        // A length of 1e-5 or less gives the zero vector, which avoids dividing by almost nothing;
        // (3, 4) gives (0.6, 0.8).
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
};

// A member operator needs the vector on the left, so this free one allows 2.0f * v.
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

}  // namespace eng
