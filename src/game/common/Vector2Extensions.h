#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/common/FloatHelper.h"

namespace game {

using eng::Vector2;
using eng::Vector3;

class Vector2Extensions {
  public:
    static float Distance(Vector2 a, Vector2 b);
    static float SqrDistance(Vector2 a, Vector2 b);
    // Each coordinate equal within tolerance; differences taken in double precision.
    static bool VecEquals(Vector2 v1, Vector2 v2, double precision = FloatHelper::PRECISION);
    static Vector3 ToVector3(Vector2 v) { return {v.x, v.y, 0.0f}; }
    // Projection of the point on the line A-B, clamped to the segment when asked. A
    // zero-length segment gives NaN coordinates.
    static Vector2 GetClosestPointToSegment(Vector2 segmentPtA, Vector2 segmentPtB, Vector2 point,
                                            bool segmentClamp);
};

class Vector3Extensions {
  public:
    static Vector2 ToVector2(Vector3 v) { return {v.x, v.y}; }
    static bool Vec3Equals(Vector3 v1, Vector3 v2, double precision = FloatHelper::PRECISION);
};

}  // namespace game
