#pragma once

#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/ILineGapSource.h"

namespace eng {

class DrawList;
class Texture;
struct CameraView;

struct LineStyle {
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    const Texture* texture = nullptr;
    // How many times the texture runs along the whole line (may be fractional).
    float repeats = 1.0f;
    int layer = 0;
    int order = 0;
    // Stretches left undrawn, as distances along the line from its first point (world
    // units), sorted and apart; null draws it all. The texture, width and colour run on
    // across a gap as if it were drawn.
    const std::vector<std::pair<float, float>>* gaps = nullptr;
};

// Adds one item: a strip through `points` (world space) with width and colour interpolated
// along its length and mitred joins. SDL refuses texture coordinates outside [0, 1], so the
// strip is cut wherever the texture starts again: one quad per repeat (and per segment).
void EmitLineStrip(DrawList& list, const CameraView& view, const std::vector<Vector3>& points,
                   const LineStyle& style);

// The stretches of the polyline `points` (world space, measured in the plane z = 0 like the
// strip) that cross any of `quads`, as sorted, merged distances along it into `out`.
void GapsAlongLine(const std::vector<Vector3>& points, const std::vector<LineGapQuad>& quads,
                   std::vector<std::pair<float, float>>& out);

// More repeats than this along one line are drawn as this many.
inline constexpr float MAX_LINE_REPEATS = 4096.0f;

}  // namespace eng
