#pragma once

#include "engine/core/GameObject.h"
#include "game/blocks/BlockBehaviour.h"

namespace game {

// An ice block: lava it touches subtracts the smaller fraction from the larger (the rule
// runs on the lava side, which calls back here when the ice is the larger).
class IceBlockBehaviour : public BlockBehaviour {
  public:
    // This block's fraction becomes its own minus the lava block's, snapped to its
    // acceptable values. Addition blocks override it (they do not snap).
    virtual void CollideWithLavaBlock(eng::GameObject& lavablock);

    // Run-time: an addition block is absorbing this block. It is inert until it is destroyed
    // and takes part in no other addition or subtraction, so its fraction is counted once.
    bool isGettingAdded = false;

  protected:
    // This block's fraction minus the lava block's, snapped to the acceptable values or not.
    void SubtractLavaFraction(eng::GameObject& lavablock, bool snap);
};

}  // namespace game
