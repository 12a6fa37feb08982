#pragma once

#include "engine/core/Ref.h"
#include "game/input/MouseSlicingInput.h"

namespace game {

class DefaultMouseSlicingInputBehaviour;

// The slicing input of an object without a polygon (a bubble): it owns the swipe while
// the finger, button held, is over the object's collider. A spy component added to the
// object at run time follows the engine's pointer callbacks and moves this input between
// NotSlicing and SlicingActivatedForThisObject; the state handlers do nothing.
class DefaultMouseSlicingInput : public MouseSlicingInput {
  public:
    explicit DefaultMouseSlicingInput(eng::GameObject* gameObject);
    // Unlinks the spy if Dispose was never called.
    ~DefaultMouseSlicingInput() override;

    // Removes the spy from the object, then gives up the slot if held.
    void Dispose() override;

    DefaultMouseSlicingInputBehaviour* Spy() const { return spy.get(); }

  private:
    eng::Ref<DefaultMouseSlicingInputBehaviour> spy;
};

}  // namespace game
