#pragma once

namespace game {

// One object's view of the swipe. Its owner calls Update() once a frame, then reads the
// two flags, and calls Dispose() when it goes away.
class ISlicingInput {
  public:
    virtual ~ISlicingInput() = default;

    virtual void Update() = 0;
    virtual void Dispose() = 0;
    // This object owns the current swipe.
    virtual bool SlicingActivated() const = 0;
    // The button was released while this object owned the swipe: true for one update.
    virtual bool SlicingDone() const = 0;
};

}  // namespace game
