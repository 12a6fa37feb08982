#pragma once

namespace game {

// Area of a shape that stands for the fraction 1, in square world units: a block of fraction
// f is 16 * f in area at the default full-scale size. It is the default full-scale area of a
// block's polygon and the base of the resize factor of each half of a cut.
inline constexpr double SLICE_FRACTION_UNIT_AREA = 16.0;

}  // namespace game
