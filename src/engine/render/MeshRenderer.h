#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

// Draws its object's MeshFilter mesh with the first material: texture coordinates are
// multiplied by the material's main-texture scale and shifted by its offset, and repeat
// outside [0, 1]; vertex colours (when the mesh has them) tint the material's colour.
class MeshRenderer : public Renderer {
  public:
    Bounds bounds() const override;
    void Emit(DrawList& list, const CameraView& view) override;
};

}  // namespace eng
