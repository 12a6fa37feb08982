#pragma once

namespace game {

// The pointer as a swipe list reads it, once per frame: OnUpdateStart before the list acts,
// OnUpdateEnd after. Movement is horizontal, in screen pixels, for this frame.
class ISwipeInput {
  public:
    virtual ~ISwipeInput() = default;
    virtual void OnUpdateStart() = 0;
    virtual void OnUpdateEnd() = 0;
    virtual bool IsInputActivated() const = 0;
    virtual float DeltaPositionSinceLastUpdate() const = 0;
};

}  // namespace game
