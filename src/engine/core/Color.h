/*
 * Colour arithmetic done channel by channel, alpha included, with no clamping at any step.
 */
#pragma once

namespace eng {

// An RGBA colour, each channel a float in [0, 1] (values outside are kept: tweens overshoot).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;

    // Values of t outside [0, 1] extrapolate: from 0.2 to 0.6, t = 0.5 gives 0.4 and t = 1.5 gives
    // 0.8.
    static constexpr Color Lerp(Color from, Color to, float t) { return from + (to - from) * t; }
};

}  // namespace eng
