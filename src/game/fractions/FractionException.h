#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A fraction rule was broken (a piece too small, a value out of the template's range...).
// The slicing code catches exactly this type to cancel a cut and keep the uncut block.
class FractionException : public std::runtime_error {
  public:
    explicit FractionException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game
