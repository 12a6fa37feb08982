#pragma once

#include <string_view>

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/Bounds.h"

namespace game {

class TransformExtensions {
  public:
    // The descendant named aName: a direct child first, then depth-first through the
    // children in order (the first found under an earlier child wins). Null when none,
    // or when aParent is null. Inactive descendants are searched too.
    static eng::Transform* FindDeepChild(const eng::Transform* aParent, std::string_view aName);

    // `position`, given in otherTransform's local space, in self's local space.
    static eng::Vector3 TransformPointFromOtherTransform(const eng::Transform& self, eng::Vector3 position,
                                                         const eng::Transform& otherTransform);

    // A box in self's local space (corners in its z = 0 plane) as an axis-aligned world box.
    static eng::Bounds TransformBounds(const eng::Transform& self, const eng::Bounds& bounds);
    // A world box (corners in the world z = 0 plane) as an axis-aligned box in self's space.
    static eng::Bounds InverseTransformBounds(const eng::Transform& self, const eng::Bounds& bounds);
};

}  // namespace game
