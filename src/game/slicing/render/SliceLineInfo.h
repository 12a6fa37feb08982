#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace game {

// Sits on the slice-line template and carries the line's two looks.
class SliceLineInfo : public eng::Behaviour {
  public:
    static constexpr std::size_t PARTIAL_MATERIAL_INDEX = 0;
    static constexpr std::size_t FULL_MATERIAL_INDEX = 1;

    // Level data: element 0 for a line still ending inside the block, element 1 for a line
    // across the whole block (the one that cuts when the finger is lifted).
    std::vector<std::shared_ptr<eng::Material>> sliceLineMaterials;
};

}  // namespace game
