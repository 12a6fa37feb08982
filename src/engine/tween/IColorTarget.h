#pragma once

#include "engine/core/Color.h"

namespace eng {

// What colour and alpha tweens drive. Every component with a tint implements it (sprite
// renderer, mesh renderer's material colour, UI image, UI text); a colour tween on an
// object drives every such component on it and on its descendants.
class IColorTarget {
  public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

}  // namespace eng
