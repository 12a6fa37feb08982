#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/IColorTarget.h"

namespace eng {

// Draws a sprite on a quad at its object, its pivot on the object's position, tinted by
// `color` (times the material's colour when it has one), mirrored by the flips. Colour
// tweens and animation keys drive `color`.
class SpriteRenderer : public Renderer, public IColorTarget {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    Bounds bounds() const override;
    void Emit(DrawList& list, const CameraView& view) override;
};

}  // namespace eng
