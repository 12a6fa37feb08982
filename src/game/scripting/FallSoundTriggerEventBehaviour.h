#pragma once

#include "game/scripting/GameObjectEventBehaviour.h"

namespace game {

// The events of a trigger area (where a falling block sounds): a collider entering the area
// raises onCollision and leaving it onCollisionEnd, each with "go1" = this object and
// "collision" = the other collider. Everything else as on any object.
class FallSoundTriggerEventBehaviour : public GameObjectEventBehaviour {
  public:
    void OnTriggerEnter2D(eng::Collider2D& other) override;
    void OnTriggerExit2D(eng::Collider2D& other) override;
};

}  // namespace game
