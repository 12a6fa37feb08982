#pragma once

#include <string>

#include "game/common/BrelwynException.h"

namespace game {

// An operation the object does not support in its current kind or state.
class OperationNotSupportedException : public BrelwynException {
  public:
    explicit OperationNotSupportedException(const std::string& message) : BrelwynException(message) {}
};

}  // namespace game
