#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "game/common/SerializableLine.h"
#include "game/slicing/SlicingLineType.h"

namespace game {

class ConverterToSnapPoints;
class VertShape;

// What slice line a swipe gives on a block, and the fitting of the designer's pre-slicing
// lines to the block's current shape. All positions are in the block's local frame (that of
// its VertShape). Stateless.
class SliceableBehaviourStrategies {
  public:
    struct SliceLineInfo {
        eng::Vector2 sliceLineStart;
        eng::Vector2 sliceLineEnd;
        SlicingLineType lineType = SlicingLineType::Partial;
    };

    // `startPosition` is where the swipe began or entered the block, `currentPosition` the
    // finger now. True when there is a line to show (or to cut along when the finger is
    // lifted on a Full one); on false `sliceLineInfo` may be partly written and means
    // nothing. `unsliceable` marks a line-bound block, which can only be entered through an
    // edge holding a snap point.
    static bool GetSliceLineInfo(eng::Vector2 startPosition, eng::Vector2 currentPosition,
                                 const VertShape& shape, bool unsliceable,
                                 const ConverterToSnapPoints& toSnapPoints, SliceLineInfo& sliceLineInfo);

    // New lines fitted to `shape` from the designer's `preSlicingLines`, which are left
    // untouched: pass the designer's lines every time, never an earlier result, or the lines
    // drift with each resize. `preSlicingLinesSizeRatio` is the area ratio of the block's size
    // now to its size when the lines were drawn. Every kept line starts on the boundary and
    // ends on it or strictly inside; lines outside the block, along an edge or wholly inside
    // it are dropped.
    static std::vector<SerializableLine> AdjustPreSliceLinesToShape(
        const VertShape& shape, const std::vector<SerializableLine>& preSlicingLines,
        double preSlicingLinesSizeRatio);
};

}  // namespace game
