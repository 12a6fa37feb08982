#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace game {

// The base of the game's own errors. A rule the game enforces raises one of its subclasses
// with a fixed message; the optional inner error is what caused it (a parse error under a
// catalogue error, for one), kept so whoever logs it can say both.
class BrelwynException : public std::runtime_error {
  public:
    explicit BrelwynException(const std::string& message) : std::runtime_error(message) {}
    BrelwynException(const std::string& message, std::exception_ptr innerException)
        : std::runtime_error(message), innerException_(std::move(innerException)) {}

    // Null when the error was raised on its own.
    const std::exception_ptr& innerException() const { return innerException_; }

  private:
    std::exception_ptr innerException_;
};

}  // namespace game
