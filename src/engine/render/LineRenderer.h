#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/ILineGapSource.h"
#include "engine/render/Renderer.h"

namespace eng {

// Stretch: the material's texture runs mainTextureScale.x times along the whole line.
// Tile: it runs mainTextureScale.x times per world unit of length.
enum class LineTextureMode { Stretch, Tile };

// A polyline drawn as a strip of quads: width and colour go from their start to their end
// values along its length, tinted by the first material's colour, with its texture.
// Points are world positions, or local to the object when `useWorldSpace` is off.
class LineRenderer : public Renderer {
  public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    LineTextureMode textureMode = LineTextureMode::Stretch;
    // What is drawn over the line and must stay readable (a block's fraction): the line
    // breaks around it. Set by code, not level data, and not copied into clones.
    Ref<ILineGapSource> gapSource;

    std::size_t positionCount() const { return positions.size(); }
    void SetPositionCount(std::size_t count) { positions.resize(count); }
    // std::out_of_range for an index past positionCount.
    void SetPosition(std::size_t index, Vector3 position) { positions.at(index) = position; }
    Vector3 GetPosition(std::size_t index) const { return positions.at(index); }
    void SetPositions(std::vector<Vector3> list) { positions = std::move(list); }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }

    Bounds bounds() const override;
    void Emit(DrawList& list, const CameraView& view) override;
};

}  // namespace eng
