#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {

// Keeps its object at a fixed world offset from a target (a label over a block, a shadow
// under the mammoth). Follows after every Update so the target's move of this frame counts.
class FollowBehaviour : public Behaviour {
  public:
    Ref<Transform> target;
    Vector3 offset;

    void LateUpdate() override;
};

}  // namespace eng
