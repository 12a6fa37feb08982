/*
 * Measures distances between points, projects a point on a segment and compares vectors coordinate
 * by coordinate within a tolerance.
 */
#include "game/common/Vector2Extensions.h"

#include <cmath>

namespace game {

float Vector2Extensions::Distance(Vector2 a, Vector2 b) {
    return std::sqrt(SqrDistance(a, b));
}

float Vector2Extensions::SqrDistance(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool Vector2Extensions::VecEquals(Vector2 v1, Vector2 v2, double precision) {
    return FloatHelper::AreEqual(static_cast<double>(v1.x), static_cast<double>(v2.x), precision) &&
           FloatHelper::AreEqual(static_cast<double>(v1.y), static_cast<double>(v2.y), precision);
}

Vector2 Vector2Extensions::GetClosestPointToSegment(Vector2 segmentPtA, Vector2 segmentPtB, Vector2 point,
                                                    bool segmentClamp) {
    const Vector2 ab = segmentPtB - segmentPtA;
    // Position along A-B as a share of its length, 0 at A and 1 at B. With A (0,0), B (4,0) and
    // point (6,3), t is 24 / 16 = 1.5: clamping gives B, otherwise the result is (6,0).
    float t = Vector2::Dot(point - segmentPtA, ab) / ab.sqrMagnitude();
    if (segmentClamp) {
        if (t < 0.0f) t = 0.0f;
        if (t > 1.0f) t = 1.0f;
    }
    return segmentPtA + ab * t;
}

bool Vector3Extensions::Vec3Equals(Vector3 v1, Vector3 v2, double precision) {
    return FloatHelper::AreEqual(v1.x, v2.x, precision) && FloatHelper::AreEqual(v1.y, v2.y, precision) &&
           FloatHelper::AreEqual(v1.z, v2.z, precision);
}

}  // namespace game
