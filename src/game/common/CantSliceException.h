#pragma once

#include <string>

#include "game/common/BrelwynException.h"

namespace game {

// A slice that the rules do not allow (through a block that cannot be cut, or a piece too small).
class CantSliceException : public BrelwynException {
  public:
    explicit CantSliceException(const std::string& message) : BrelwynException(message) {}
};

}  // namespace game
