#pragma once

#include <vector>

#include "engine/core/Vector2.h"

namespace game {

// The snap points of one polygon edge (vertex i to vertex i + 1 of the block's shape), in
// the block's local frame. A slice may only start at one of them.
class EdgeSnapPoints {
  public:
    EdgeSnapPoints(eng::Vector2 edgeStart_, eng::Vector2 edgeEnd_)
        : edgeStart(edgeStart_), edgeEnd(edgeEnd_) {}

    eng::Vector2 EdgeStart() const { return edgeStart; }
    eng::Vector2 EdgeEnd() const { return edgeEnd; }
    const std::vector<eng::Vector2>& SnapPoints() const { return snapPoints; }
    bool HasSnapPoints() const { return !snapPoints.empty(); }

    // No duplicate check: a line end at a corner or two lines sharing an end add it twice.
    void AddSnapPoint(eng::Vector2 point) { snapPoints.push_back(point); }
    void ArrangeClockwise();
    // The stored edge, in either direction (each coordinate within 0.001).
    bool IsThisEdge(eng::Vector2 otherStart, eng::Vector2 otherEnd) const;
    // The snap point nearest to `point`; there must be at least one.
    eng::Vector2 ReturnClosest(eng::Vector2 point) const;

  private:
    eng::Vector2 edgeStart;
    eng::Vector2 edgeEnd;
    std::vector<eng::Vector2> snapPoints;
};

}  // namespace game
