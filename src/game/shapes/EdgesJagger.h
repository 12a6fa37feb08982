#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/shapes/JaggedEdgesLibrary.h"

namespace game {

using eng::Vector2;
using eng::Vector3;

// Lays a jagged-edge profile along every edge of a polygon to give a block its rough,
// chipped outline. The profile runs on from edge to edge, so the outline has no visible
// seam except where it closes at the first corner. Profile offsets point to the left of
// each edge's direction: outwards for the clockwise polygons the renderer passes.
class EdgesJagger {
  public:
    // Uses the process-wide library (loading it on first use).
    EdgesJagger();
    // Uses the given library, which must outlive the jagger (tests, tools).
    explicit EdgesJagger(const JaggedEdgesLibrary& library);

    // The jagged outline of `vertices` (not changed) with profile `pattern`, starting at
    // profile position `seed` (0 and up) on the first edge. Every corner after the first
    // stands twice in a row (end of one edge, start of the next). An empty list gives an
    // empty list; an unknown pattern throws.
    // An outline needing more points than this is not jagged: triangulating it would take
    // seconds a frame. The shipped profiles put about 40 points on a block's edge.
    static constexpr double MAX_OUTLINE_POINTS = 20000.0;

    // About how many points Jagg lays along the closed outline `vertices` (an upper bound;
    // infinite when an edge's length is not finite). Throws DataError for an unknown profile.
    double PointsNeeded(const std::vector<Vector2>& vertices, const std::string& pattern) const;

    // Throws DataError, naming the profile, when the outline needs more than
    // MAX_OUTLINE_POINTS; callers that can draw the plain outline check PointsNeeded first.
    std::vector<Vector2> Jagg(const std::vector<Vector2>& vertices, const std::string& pattern,
                              int seed) const;

    // Appends the profile laid along vert1 -> vert2, starting at position `startJaggPos`,
    // to `outpoutVertices`; returns the first position not used.
    int jaggOneVertice(const std::string& pattern, Vector3 vert1, Vector3 vert2, int startJaggPos,
                       std::vector<Vector3>& outpoutVertices) const;

    // Appends the raw profile points from `startPos` on until they span `desiredLength`
    // along x (the last one trimmed back onto x = first x + desiredLength); returns the
    // first position not used.
    int extractRawJaggedVertice(const std::string& pattern, float desiredLength, int startPos,
                                std::vector<Vector3>& outpoutVertices) const;

  private:
    const JaggedEdgesLibrary* jaggLib;
};

}  // namespace game
