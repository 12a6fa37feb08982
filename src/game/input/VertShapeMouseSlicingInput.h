#pragma once

#include <optional>

#include "engine/core/Vector2.h"
#include "game/input/IBlockSlicingInput.h"
#include "game/input/MouseSlicingInput.h"

namespace game {

class IInputManager;
class VertShape;

// A block's slicing input: the pointer tested against the block's polygon. A swipe that
// begins inside the block makes it the owner at once, with the touch point as start; one
// that begins outside makes the first block the finger comes to rest inside (in some
// frame) the owner, with the point where the finger entered it as start. Releasing the
// button gives the owner one update in SlicingDoneForThisObject.
class VertShapeMouseSlicingInput : public MouseSlicingInput, public IBlockSlicingInput {
  public:
    // `gameObjectVertShape` is the block's own shape, read live (never copied): it lives in
    // the block's polygon renderer and keeps its address while the block lives.
    VertShapeMouseSlicingInput(eng::GameObject* gameObject, VertShape* gameObjectVertShape);

    // Local frame of the block; (0, 0) until this input owns the swipe.
    eng::Vector2 StartPosition() const override;
    eng::Vector2 CurrentPosition() const override;

    // The slot is held by a block (not a bubble).
    static bool SlicingIsOwnedByVertShape();

    // The pointer in the block's local frame; none without a main camera or once the block
    // is gone.
    std::optional<eng::Vector2> GetCurrentMousePositionInLocalCoordinates() const;

  protected:
    void StateSlicingNotStarted() override;
    void StateGlobalSlicingStarted() override;
    void StateSlicingActivatedForThisObjectForTheFirstTime() override;
    void StateSlicingActivatedForThisObject() override;
    void StateSlicingDoneForThisObject() override;

  private:
    bool IsStrictlyInside(eng::Vector2 p) const;
    bool OwnsTheSwipe() const;

    VertShape* gameObjectVertShape;
    eng::Vector2 startPosition;
    eng::Vector2 currentPosition;
};

}  // namespace game
