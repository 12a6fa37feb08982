#pragma once

#include <string>

#include "game/common/BrelwynException.h"

namespace game {

// An argument outside what the called code accepts.
class InvalidArgumentException : public BrelwynException {
  public:
    explicit InvalidArgumentException(const std::string& message) : BrelwynException(message) {}
};

}  // namespace game
