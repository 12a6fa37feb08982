#pragma once

namespace game {

// Told once, on the block about to be cut, before it is cloned into the two pieces: what it
// sets here is what the pieces inherit.
class IPrepareSliceableComponent {
  public:
    virtual ~IPrepareSliceableComponent() = default;
    virtual void PrepareSlice() = 0;
    // Told on the same block when the cut it prepared for is refused (a piece would be too
    // small, the line divides nothing, or a component failed): the block stays whole, so
    // whatever PrepareSlice took apart must be put back. Not told for a cut that goes through.
    virtual void SliceCancelled() {}
};

}  // namespace game
