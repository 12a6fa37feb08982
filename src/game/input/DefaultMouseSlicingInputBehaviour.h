#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class DefaultMouseSlicingInput;

// Added at run time by a DefaultMouseSlicingInput to its object (never saved with a
// scene): the pointer entering the object's collider with the main button held takes the
// slot for that input; the pointer leaving gives it up.
class DefaultMouseSlicingInputBehaviour : public eng::Behaviour {
  public:
    void Init(DefaultMouseSlicingInput* owner_) { owner = owner_; }
    // Forgets the owner and removes this component from its object.
    void Dispose();
    // Forgets the owner only (the owner is going away).
    void Unlink() { owner = nullptr; }
    DefaultMouseSlicingInput* Owner() const { return owner; }

    void OnPointerEnter() override;
    void OnPointerExit() override;

  private:
    // Not owned: the owner unlinks or disposes this spy before it goes away.
    DefaultMouseSlicingInput* owner = nullptr;
};

}  // namespace game
