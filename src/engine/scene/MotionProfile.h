#pragma once

#include "engine/core/SharedAsset.h"

namespace eng {

// How fast scene decorations move, shared by every object that uses it so one edit
// retunes them all (and a cloned decoration moves with the same profile).
class MotionProfile : public SharedAsset {
  public:
    double speedFactor = 1.0;
    // Keep moving while the game is paused (timeScale 0): menus, loading spinners.
    bool useRealTime = false;
};

}  // namespace eng
