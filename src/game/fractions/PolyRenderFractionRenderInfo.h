#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/fractions/FractionScaleAlgoType.h"
#include "game/fractions/IFractionRenderInfo.h"
#include "game/shapes/VertShape.h"

namespace game {

// Fits a fraction display into a block's polygon: the display's box grows or shrinks about
// its centre until it lies inside 90% of the polygon's bounds without touching its outline.
class PolyRenderFractionRenderInfo : public IFractionRenderInfo {
  public:
    static constexpr float AVAILABLE_PARENT_BOUND_BOX_IN_PERCENT = 0.9f;
    // Tests before giving up; each failed test shrinks the box to 0.9 of its size.
    static constexpr int MAX_FIT_TESTS = 41;

    // Every scale algorithm leads to the same fitting, so the type is not kept. The shape's
    // points are copied: the display is rebuilt whenever the shape changes.
    PolyRenderFractionRenderInfo(const eng::Transform& shapeCoordinateSystem, const VertShape& shape,
                                 FractionScaleAlgoType algo);

    eng::Vector2 FractionCenterPosition() override;
    eng::Bounds CalcMaxBoundingBox(const eng::Transform& coordinateSystemToUse,
                                   eng::Bounds fractionRenderCurrentBoundBox) override;

  private:
    eng::Ref<eng::Transform> shapeCoordinateSystem;
    std::vector<eng::Vector2> shape;
};

}  // namespace game
