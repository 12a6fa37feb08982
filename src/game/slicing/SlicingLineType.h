#pragma once

#include <cstdint>

namespace game {

// Whether a slice line already crosses the whole block (it cuts when the finger is lifted)
// or still ends inside it (drawn as incomplete).
enum class SlicingLineType : std::int32_t {
    Partial = 0,
    Full = 1,
};

}  // namespace game
