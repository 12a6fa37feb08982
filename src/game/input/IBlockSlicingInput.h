#pragma once

#include "engine/core/Vector2.h"
#include "game/input/ISlicingInput.h"

namespace game {

// A block's slicing input: where the swipe started on the block (the touch point, or
// where the finger entered it) and where the finger is now, in the block's local frame.
// Both read (0, 0) while the block does not own the swipe. ISlicingInput is a virtual base
// so that an input implementing this and deriving from MouseSlicingInput is one input.
class IBlockSlicingInput : public virtual ISlicingInput {
  public:
    virtual eng::Vector2 StartPosition() const = 0;
    virtual eng::Vector2 CurrentPosition() const = 0;
};

}  // namespace game
