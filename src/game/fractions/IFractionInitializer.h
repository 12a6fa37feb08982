#pragma once

#include "game/fractions/FractionHolderDef.h"

namespace game {

// Re-initialises a block with a new fraction definition (used by other components).
class IFractionInitializer {
  public:
    virtual ~IFractionInitializer() = default;
    virtual void InitFraction(const FractionHolderDef& f) = 0;
};

}  // namespace game
