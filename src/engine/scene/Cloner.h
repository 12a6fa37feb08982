#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

// Copies a hierarchy detached (no scene, no callbacks); Instantiate adopts the result.
class Cloner {
  public:
    // Parents before children, in the original's order; [0] is the copy of `original`.
    static std::vector<std::unique_ptr<GameObject>> Copy(const GameObject& original);
    // Names the root "<name>(Clone)", parents it and hands the objects to the parent's
    // scene (or the active one), which wakes them.
    static GameObject* Adopt(std::vector<std::unique_ptr<GameObject>> objects, GameObject& root,
                             Transform* parent);
};

}  // namespace eng
