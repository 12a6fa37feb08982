#pragma once

#include "engine/core/Vector2.h"
#include "game/slicing/SlicingLineType.h"

namespace game {

// What a sliceable block shows of the swipe that is cutting it. Positions are in the
// block's local frame.
class ISlicingLineRenderer {
  public:
    virtual ~ISlicingLineRenderer() = default;
    // Hides the line and its markers, keeping them for the next swipe.
    virtual void HideLine() = 0;
    virtual void DrawSlicingLine(eng::Vector2 sliceLineStart, eng::Vector2 sliceLineEnd,
                                 SlicingLineType lineType) = 0;
};

}  // namespace game
