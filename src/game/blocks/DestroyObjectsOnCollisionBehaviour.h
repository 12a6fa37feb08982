#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Collision2D.h"

namespace game {

// A prop that makes whatever touches it vanish, except the mammoth.
class DestroyObjectsOnCollisionBehaviour : public eng::Behaviour {
  public:
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};

}  // namespace game
