#pragma once

#include "game/services/GameFlag.h"

namespace game {

// The edition's flag table, fixed when the game is built (CMake: ICEFALL_EDITION_FLAGS).
// Nothing changes it at run time.
class GameFlags {
  public:
    // False for None and for any value outside the enumeration.
    static bool GetValue(GameFlag flag);
};

}  // namespace game
