#include "engine/scene/FollowBehaviour.h"

namespace eng {

void FollowBehaviour::LateUpdate() {
    // The target may be gone (sliced, destroyed): stay where we are.
    if (Transform* t = target.get()) transform().SetPosition(t->position() + offset);
}

}  // namespace eng
