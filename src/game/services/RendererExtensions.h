#pragma once

#include <array>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Bounds.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class RendererExtensions {
  public:
    // The box's corners, z = 0, in the order (-,-), (-,+), (+,+), (+,-); about the box's
    // centre with includePosition, about the origin without.
    static std::array<eng::Vector3, 4> GetCorners(const eng::Bounds& obj, bool includePosition);
    static std::array<eng::Vector2, 4> GetCornersAsVector2(const eng::Bounds& obj, bool includePosition);

    // The sprite's box in the renderer's own local space as if it were unrotated and had no
    // parent: the parent's and the object's rotation and scale do not enter it. A renderer
    // with no sprite gives a zero-size box at its origin.
    static eng::Bounds GetImprovedLocalBounds(const eng::SpriteRenderer& sr);
};

}  // namespace game
