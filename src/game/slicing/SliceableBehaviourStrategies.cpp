/*
 * Turns a swipe into a slice line, and designer lines into lines that fit the block as it is now.
 * For a swipe, the start is converted first, the end is then derived from that start, and the
 * resulting line is crossed with the shape again to clip and classify it. Fitted lines come from
 * the same crossing test and are meant to fill the converter that later swipes are checked
 * against.
 */
#include "game/slicing/SliceableBehaviourStrategies.h"

#include "engine/core/FieldTraits.h"
#include "game/shapes/VertShape.h"
#include "game/shapes/VerticeHelper.h"
#include "game/shapes/b2MatLib.h"
#include "game/slicing/ConverterToSnapPoints.h"

namespace game {

using eng::Vector2;

namespace {
// Kept just for its initialiser, which registers the enum's names during static initialisation;
// nothing reads the value.
[[maybe_unused]] const bool slicingLineTypeNames = eng::RegisterEnum<SlicingLineType>(
    {{"Partial", SlicingLineType::Partial}, {"Full", SlicingLineType::Full}});
}

bool SliceableBehaviourStrategies::GetSliceLineInfo(Vector2 startPosition, Vector2 currentPosition,
                                                    const VertShape& shape, bool unsliceable,
                                                    const ConverterToSnapPoints& toSnapPoints,
                                                    SliceLineInfo& sliceLineInfo) {
    const std::vector<Vector2>& vertices = shape.Vertices();

    if (VerticeHelper::IsPointInsideShape(vertices, startPosition, true)) {
        if (!toSnapPoints.ConvertStartPositionInsideShape(startPosition, vertices,
                                                          sliceLineInfo.sliceLineStart))
            return false;
    } else {
        // The swipe began outside: it starts where the finger entered, the crossing nearest
        // to where it began.
        const auto entry = VerticeHelper::GetShapeCrossingPoints(vertices, startPosition, currentPosition);
        // The swipe has not reached the block yet, so there is nothing to draw.
        if (entry.empty()) return false;
        if (!toSnapPoints.ConvertStartPositionOnEdge(entry[0].intersectpt, entry[0].edgept1, entry[0].edgept2,
                                                     unsliceable, sliceLineInfo.sliceLineStart))
            return false;
    }

    // Must follow the start's conversion: on a line-bound block the end depends on which line
    // begins at that start.
    sliceLineInfo.sliceLineEnd =
        toSnapPoints.ConvertEndPosition(sliceLineInfo.sliceLineStart, currentPosition);

    const auto crossings = VerticeHelper::GetShapeCrossingPoints(vertices, sliceLineInfo.sliceLineStart,
                                                                 sliceLineInfo.sliceLineEnd);
    // Two crossings mean the line spans the block. With a square from (0,0) to (2,2) and a start
    // at (0,1), a finger at (3,1) gives an end clipped to (2,1) and Full, while a finger at (1,1)
    // stays Partial.
    if (crossings.size() > 1) {
        sliceLineInfo.sliceLineEnd = crossings[1].intersectpt;
        sliceLineInfo.lineType = SlicingLineType::Full;
    } else if (VerticeHelper::IsPointInsideShape(vertices, sliceLineInfo.sliceLineEnd, true)) {
        sliceLineInfo.lineType = SlicingLineType::Partial;
    } else {
        // The finger left the block the way it came, or the line never enters it.
        return false;
    }
    return true;
}

std::vector<SerializableLine> SliceableBehaviourStrategies::AdjustPreSliceLinesToShape(
    const VertShape& shape, const std::vector<SerializableLine>& preSlicingLines,
    double preSlicingLinesSizeRatio) {
    const std::vector<Vector2>& vertices = shape.Vertices();
    std::vector<SerializableLine> fitted;
    fitted.reserve(preSlicingLines.size());
    for (const SerializableLine& line : preSlicingLines) {
        // Lines are drawn against the library shape: carry them onto the shape as built,
        // then follow its last resize.
        Vector2 start = shape.ResizeVerticeLikeDesiredAreaResizeIfNeeded(line.start);
        Vector2 end = shape.ResizeVerticeLikeDesiredAreaResizeIfNeeded(line.end);
        if (preSlicingLinesSizeRatio != 1.0) {
            start = shape.ResizeVerticeFromShapeResizeCenter(start, preSlicingLinesSizeRatio);
            end = shape.ResizeVerticeFromShapeResizeCenter(end, preSlicingLinesSizeRatio);
        }

        // The crossing count decides the line's fate: one keeps the inner part, two trim both ends
        // to the boundary, so (-1,1)-(3,1) on that square becomes (0,1)-(2,1).
        const auto crossings = VerticeHelper::GetShapeCrossingPoints(vertices, start, end);
        SerializableLine kept;
        if (crossings.size() == 1) {
            // From the edge it crosses to whichever end lies inside.
            kept.start = crossings[0].intersectpt;
            // The boundary does not count as inside here, so a line that merely touches the block
            // from outside is dropped.
            if (VerticeHelper::IsPointInsideShape(vertices, start, false))
                kept.end = start;
            else if (VerticeHelper::IsPointInsideShape(vertices, end, false))
                kept.end = end;
            else
                continue;
        } else if (crossings.size() == 2) {
            kept.start = crossings[0].intersectpt;
            kept.end = crossings[1].intersectpt;
        } else {
            // No crossing leaves no end on an edge to start from; more than two, possible on a
            // concave shape, give no single cut.
            continue;
        }
        // A cut along an edge divides nothing.
        if (b2MatLib::IsEdgeOverlappingShapeEdge(kept.start, kept.end, vertices)) continue;
        fitted.push_back(kept);
    }
    return fitted;
}

}  // namespace game
