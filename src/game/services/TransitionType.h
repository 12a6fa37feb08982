#pragma once

#include <string>

namespace game {

// The curve a value follows between two ends.
enum class TransitionType { Linear = 0, Smooth = 1, Wave = 2 };

// "Linear", "Smooth", "Wave", or the number for a value outside the enumeration.
std::string TransitionTypeName(TransitionType type);

}  // namespace game
