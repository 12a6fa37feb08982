#pragma once

#include <stdexcept>
#include <string>

namespace game {

// Raised only on request, from the debug message panel, to try the crash reporter: the
// reporter shows its dialog for it but never sends it. Deliberately not a BrelwynException,
// so no handler of the game's own errors swallows it on the way.
class InjectedException : public std::runtime_error {
  public:
    static constexpr const char* DEFAULT_MESSAGE = "An error injected to try the crash reporter";

    InjectedException() : std::runtime_error(DEFAULT_MESSAGE) {}
    explicit InjectedException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game
