#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "game/common/SerializableLine.h"
#include "game/slicing/EdgeSnapPoints.h"

namespace game {

class VertShape;

// The snap points of one block, one entry per edge of its shape, and the conversions that
// turn a swipe into the ends of a slice line. Everything is in the block's local frame.
//
// A store is filled in three steps, and rebuilt from scratch whenever the block's shape or
// pre-slicing lines change: Init, then either GenerateSnapPoints (a free block: points on
// every edge) or AddPreSlicingLines (a line-bound block: points only at the line ends, and
// the slice is held to the lines), then DoneAddingSnapPoints. Which kind a store is follows
// only from how it was filled.
class ConverterToSnapPoints {
  public:
    // Clears the store and makes one empty entry per edge of `shape`, in vertex order.
    void Init(const VertShape& shape);
    // Free store: each edge at least `minEdgeLength` long gets its two corners and
    // `snapPointsPerEdge` evenly spaced points between them. Nothing for a count <= 0.
    void GenerateSnapPoints(int snapPointsPerEdge, float minEdgeLength);
    // Line-bound store. The lines should already be fitted to the shape; nothing is checked,
    // a line with no end on an edge adds no snap point but is still recorded.
    void AddPreSlicingLines(const std::vector<SerializableLine>& lines);
    void AddOnePreSliceableLine(const SerializableLine& line);
    void DoneAddingSnapPoints();

    // The swipe began inside the block (or on its boundary) at `point`. On true,
    // `startPosition` holds where the slice starts; on false it is left as it was and there
    // is no slice.
    bool ConvertStartPositionInsideShape(eng::Vector2 point, const std::vector<eng::Vector2>& vertices,
                                         eng::Vector2& startPosition) const;
    // The swipe entered the block at `point` through the edge edgeP1-edgeP2 (either
    // direction). An edge without snap points gives the raw crossing, unless
    // `mustHaveSnapPoint`, which refuses it.
    bool ConvertStartPositionOnEdge(eng::Vector2 point, eng::Vector2 edgeP1, eng::Vector2 edgeP2,
                                    bool mustHaveSnapPoint, eng::Vector2& startPosition) const;
    // Where the slice from `startPosition` ends for a finger at `endPosition`: the finger
    // itself on a free block, its projection on the pre-slicing line from the start on a
    // line-bound one.
    eng::Vector2 ConvertEndPosition(eng::Vector2 startPosition, eng::Vector2 endPosition) const;

    const std::vector<SerializableLine>& PreSlicingLines() const { return preSlicingLines; }
    const std::vector<EdgeSnapPoints>& EdgesSnapPoints() const { return edgesSnapPoints; }

  private:
    bool ConvertStartOnPreSlicingLine(eng::Vector2 point, const std::vector<eng::Vector2>& vertices,
                                      eng::Vector2& startPosition) const;

    std::vector<SerializableLine> preSlicingLines;
    std::vector<EdgeSnapPoints> edgesSnapPoints;
};

}  // namespace game
