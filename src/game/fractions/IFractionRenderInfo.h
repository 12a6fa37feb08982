#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/render/Bounds.h"

namespace game {

// Where a fraction display sits on its block and how large it may grow there.
class IFractionRenderInfo {
  public:
    virtual ~IFractionRenderInfo() = default;
    // In the block's local frame.
    virtual eng::Vector2 FractionCenterPosition() = 0;
    // The largest box, grown or shrunk about the centre of `fractionRenderCurrentBoundBox`
    // (both in `coordinateSystemToUse`'s local space), that fits inside the block.
    virtual eng::Bounds CalcMaxBoundingBox(const eng::Transform& coordinateSystemToUse,
                                           eng::Bounds fractionRenderCurrentBoundBox) = 0;
};

}  // namespace game
