#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/tween/IColorTarget.h"

namespace eng {

// Draws its object's MeshFilter mesh with the first material: texture coordinates are
// multiplied by the material's main-texture scale and shifted by its offset, and repeat
// outside [0, 1]; vertex colours (when the mesh has them) tint the material's colour.
// Colour tweens and animation keys drive this renderer's own material instance, never a
// material other objects share.
class MeshRenderer : public Renderer, public IColorTarget {
  public:
    Color GetColor() const override;
    void SetColor(const Color& c) override;

    Bounds bounds() const override;
    void Emit(DrawList& list, const CameraView& view) override;
};

}  // namespace eng
