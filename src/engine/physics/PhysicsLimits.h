#pragma once

#include <cmath>

#include "engine/core/Vector2.h"

namespace eng {

// The ranges the physics layer accepts before anything reaches Box2D, whose Debian build
// aborts the whole game on a non-finite or absurd value. A value outside its range is
// refused where it comes in (see each class for how), never passed on.
struct PhysicsLimits {
    // Positions, sizes, offsets, outline points (also after scaling into the body's frame),
    // radii, joint anchors and distances, query points: world units either way of 0.
    static constexpr float MAX_COORDINATE = 1.0e6f;
    // Velocities (units/s), angular velocities and motor speeds (degrees/s), forces,
    // impulses, torques, masses, densities, damping, gravity scale and gravity, spring
    // frequency and damping ratio, angles and limits in degrees. Far beyond any game, and
    // small enough that Box2D's products of them stay finite.
    static constexpr float MAX_MAGNITUDE = 1.0e9f;
    // The lightest explicit mass (kg) and the thinnest density above 0 (kg per square unit):
    // lighter bodies under the largest force would reach an infinite velocity in one step.
    static constexpr float MIN_MASS = 1.0e-9f;
    static constexpr float MIN_DENSITY = 1.0e-9f;
    // Points in one polygon path: splitting a concave outline costs up to the cube of its
    // size (the longest concave path takes about 10 ms; four times as many, 0.6 s).
    static constexpr int MAX_PATH_POINTS = 256;

    static bool Finite(float v) { return std::isfinite(v); }
    static bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
    // Finite and within ±MAX_COORDINATE on both axes.
    static bool InWorld(float v) { return std::isfinite(v) && std::abs(v) <= MAX_COORDINATE; }
    static bool InWorld(Vector2 v) { return InWorld(v.x) && InWorld(v.y); }
    // Finite and within ±MAX_MAGNITUDE.
    static bool Moderate(float v) { return std::isfinite(v) && std::abs(v) <= MAX_MAGNITUDE; }
    static bool Moderate(Vector2 v) { return Moderate(v.x) && Moderate(v.y); }
};

}  // namespace eng
