#pragma once

#include <string>

namespace game {

// How a value moves between two ends; level data stores the number.
enum class TransitionType { Linear = 0, Smooth = 1, Wave = 2 };

// "Linear", "Smooth", "Wave", or the number for a value outside the enumeration.
std::string TransitionTypeName(TransitionType type);

}  // namespace game
