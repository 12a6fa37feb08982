/*
 * Blends between two values along a linear, smooth or there-and-back curve. The scalar Step
 * computes each curve directly, while the vector forms get one factor from Factor and apply it to
 * every component, so the components move in step. SmoothWaveStep serves both for the wave.
 */
#include "game/services/TransitionHelper.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/FieldTraits.h"

namespace game {

namespace {

// Level data names the curve by its member name.
[[maybe_unused]] const bool transitionNamesRegistered = eng::RegisterEnum<TransitionType>({
    {"Linear", TransitionType::Linear},
    {"Smooth", TransitionType::Smooth},
    {"Wave", TransitionType::Wave},
});

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float SmoothStep01(float x) {
    // Expects x in 0..1, so callers clamp first. The slope is 0 at both ends: 0.25 gives 0.15625,
    // 0.5 gives 0.5.
    return x * x * (3.0f - 2.0f * x);
}

[[noreturn]] void ThrowUnknown(TransitionType tt) {
    throw std::runtime_error("Unknown TransitionType: " + TransitionTypeName(tt));
}

}  // namespace

std::string TransitionTypeName(TransitionType type) {
    switch (type) {
        case TransitionType::Linear:
            return "Linear";
        case TransitionType::Smooth:
            return "Smooth";
        case TransitionType::Wave:
            return "Wave";
    }
    // Reached by a value cast from outside the enumeration; ThrowUnknown then names it by its
    // number.
    return std::to_string(static_cast<int>(type));
}

float TransitionHelper::Step(float a, float b, float t, TransitionType tt) {
    const float k = Clamp01(t);
    switch (tt) {
        case TransitionType::Linear:
            return a + (b - a) * k;
        case TransitionType::Smooth: {
            const float s = SmoothStep01(k);
            return s * b + (1.0f - s) * a;
        }
        case TransitionType::Wave:
            // Takes t unclamped, since SmoothWaveStep clamps each half itself.
            return SmoothWaveStep(a, b, t);
    }
    ThrowUnknown(tt);
}

float TransitionHelper::Factor(float t, TransitionType tt) {
    const float k = Clamp01(t);
    switch (tt) {
        case TransitionType::Linear:
            return k;
        case TransitionType::Smooth:
            return SmoothStep01(k);
        case TransitionType::Wave:
            // A wave from 0 to 1 is itself the factor: 0 at t = 0, 1 at t = 0.5 and 0 again at t =
            // 1.
            return Clamp01(SmoothWaveStep(0.0f, 1.0f, t));
    }
    ThrowUnknown(tt);
}

eng::Vector2 TransitionHelper::Step(eng::Vector2 a, eng::Vector2 b, float t, TransitionType tt) {
    const float f = Factor(t, tt);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

eng::Vector3 TransitionHelper::Step(eng::Vector3 a, eng::Vector3 b, float t, TransitionType tt) {
    const float f = Factor(t, tt);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

float TransitionHelper::SmoothWaveStep(float a, float b, float t) {
    // Each half of t is stretched to a full 0..1 smooth step, the second with a and b exchanged.
    // From 0 to 10, t = 0.25 gives 5; t = 0.6 gives u = 0.104 and so 8.96. A t below 0 or above 1
    // ends at a.
    if (t <= 0.5f) {
        const float s = SmoothStep01(Clamp01(2.0f * t));
        return s * b + (1.0f - s) * a;
    }
    const float u = SmoothStep01(Clamp01((t - 0.5f) * 2.0f));
    return u * a + (1.0f - u) * b;
}

}  // namespace game
