#pragma once

#include <cstdint>

namespace game {

// What a slicing input is made for.
enum class SlicingInputOwnerType : std::int32_t {
    // Pointer over the object's collider; no polygon (bubbles).
    GameObjectEvents = 0,
    // Pointer tested against the block's polygon.
    VertShape = 1,
};

}  // namespace game
