#pragma once

namespace game {

// Told once, on the block about to be cut, before it is cloned into the two pieces: what it
// sets here is what the pieces inherit.
class IPrepareSliceableComponent {
  public:
    virtual ~IPrepareSliceableComponent() = default;
    virtual void PrepareSlice() = 0;
};

}  // namespace game
