/*
 * Registers the segment's two ends for reflection and answers two geometric questions about it,
 * sameness and nearest point, the latter through Vector2Extensions.
 */
#include "game/common/SerializableLine.h"

#include "engine/core/Reflect.h"
#include "game/common/Vector2Extensions.h"

namespace game {

ICEFALL_REFLECT(SerializableLine, void) {
    type.Field("start", &SerializableLine::start).Field("end", &SerializableLine::end);
}

namespace {
// Squared, to compare without a square root: points less than 0.00001 apart count as one.
constexpr float SAME_POINT_SQR_DISTANCE = 1e-10f;
}

// Direction matters: a segment and its reverse differ unless their ends nearly coincide.
bool SerializableLine::Equals(const SerializableLine& left, const SerializableLine& right) {
    return (left.start - right.start).sqrMagnitude() < SAME_POINT_SQR_DISTANCE &&
           (left.end - right.end).sqrMagnitude() < SAME_POINT_SQR_DISTANCE;
}

eng::Vector2 SerializableLine::GetClosestPointToSegment(eng::Vector2 point) const {
    return Vector2Extensions::GetClosestPointToSegment(start, end, point, true);
}

}  // namespace game
