#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

// Draws a sprite on a quad at its object, its pivot on the object's position, tinted by
// `color` (times the material's colour when it has one), mirrored by the flips.
class SpriteRenderer : public Renderer {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    Bounds bounds() const override;
    void Emit(DrawList& list, const CameraView& view) override;
};

}  // namespace eng
