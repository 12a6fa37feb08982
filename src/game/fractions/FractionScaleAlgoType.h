#pragma once

#include <cstdint>

namespace game {

// How a block's fraction display is fitted into its shape. Level data stores all three;
// every one leads to the same fitting today.
enum class FractionScaleAlgoType : std::int32_t {
    DEFAULT = 0,
    POLY_RAYCAST = 1,
    POLY_INTERSECT = 2,
};

}  // namespace game
