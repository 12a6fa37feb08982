#pragma once

#include <string>
#include <string_view>

namespace game {

// The ease names of the commands that animate (the tween facility's names, e.g. "linear",
// "easeInOutQuad", "spring").
class TweenCommandHelper {
  public:
    static constexpr const char* DEFAULT_EASETYPE = "linear";

    // "linear" for the empty name, else the name unchanged.
    static std::string EnsureValidEaseType(const std::string& easeType);
    // For a level file's `transition`: std::invalid_argument naming the value and the known
    // names when the tween facility has no ease of that name. The empty name is accepted
    // (it runs linear).
    static void CheckEaseType(std::string_view easeType);
};

}  // namespace game
