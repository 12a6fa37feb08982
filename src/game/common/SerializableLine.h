#pragma once

#include "engine/core/Vector2.h"

namespace game {

// A segment in a block's local frame, as level data stores it: the designer's pre-slicing
// lines of a block and the lines a level command puts in their place.
class SerializableLine {
  public:
    SerializableLine() = default;
    SerializableLine(eng::Vector2 start_, eng::Vector2 end_) : start(start_), end(end_) {}

    // Both starts and both ends are the same point (squared distance below 1e-10).
    static bool Equals(const SerializableLine& left, const SerializableLine& right);
    // The point of the segment nearest to `point` (clamped to the segment).
    eng::Vector2 GetClosestPointToSegment(eng::Vector2 point) const;

    eng::Vector2 start;
    eng::Vector2 end;
};

}  // namespace game
