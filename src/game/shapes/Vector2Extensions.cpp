/*
 * Measures distances between 2D points and compares 2D and 3D vectors axis by axis within a
 * precision.
 */
#include "game/shapes/Vector2Extensions.h"

#include <cmath>

namespace game {

float Vector2Extensions::Distance(Vector2 a, Vector2 b) { return std::sqrt(SqrDistance(a, b)); }

// Skips the square root, so compare it with a squared limit: (0,0) to (3,4) gives 25, not 5.
float Vector2Extensions::SqrDistance(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The precision bounds x and y separately, not the distance between the points.
bool Vector2Extensions::VecEquals(Vector2 v1, Vector2 v2, double precision) {
    return FloatHelper::AreEqual(static_cast<double>(v1.x), static_cast<double>(v2.x), precision) &&
           FloatHelper::AreEqual(static_cast<double>(v1.y), static_cast<double>(v2.y), precision);
}

bool Vector3Extensions::Vec3Equals(Vector3 v1, Vector3 v2, double precision) {
    return FloatHelper::AreEqual(v1.x, v2.x, precision) && FloatHelper::AreEqual(v1.y, v2.y, precision) &&
           FloatHelper::AreEqual(v1.z, v2.z, precision);
}

}  // namespace game
