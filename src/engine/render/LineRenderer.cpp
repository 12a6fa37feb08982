/*
 * Turns a list of points into a textured ribbon for the draw list and reports the world box around
 * it. Both paths first bring the points into world space, through the object's frame when they are
 * local. Emit then drops lines outside the view, works out widths, colours and texture repeats
 * from the material, and collects the gaps to leave before EmitLineStrip builds the geometry. A
 * line needs at least two points to be drawn.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/internal/LineStrip.h"
#include "engine/render/internal/RenderMath.h"

namespace eng {

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Renderer::bounds();
    const ObjectFrame frame = useWorldSpace ? ObjectFrame::Identity() : ObjectFrame::Of(transform());
    const float half = 0.5f * std::max(startWidth, endWidth) * widthMultiplier;
    Vector3 lo = frame.Apply(positions[0]);
    Vector3 hi = lo;
    for (const Vector3& p : positions) {
        const Vector3 w = frame.Apply(p);
        // Width widens the box in x and y but not in z. With widths of 0.1 and a multiplier of 2,
        // half is 0.1, so a point at x = 1 covers 0.9 to 1.1.
        lo = {std::min(lo.x, w.x - half), std::min(lo.y, w.y - half), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x + half), std::max(hi.y, w.y + half), std::max(hi.z, w.z)};
    }
    return Bounds::FromMinMax(lo, hi);
}

void LineRenderer::Emit(DrawList& list, const CameraView& view) {
    if (positions.size() < 2) return;
    thread_local std::vector<Vector3> world;
    world.clear();
    if (useWorldSpace) {
        world.assign(positions.begin(), positions.end());
    } else {
        const ObjectFrame frame = ObjectFrame::Of(transform());
        for (const Vector3& p : positions)
            world.push_back(frame.Apply(p));
    }
    // The closing segment is an ordinary one from here on: it counts towards the view test, the
    // tiled length and the gaps.
    if (loop) world.push_back(world.front());
    if (StripOutsideView(view, world,
                         std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier)))
        return;

    const Material* mat = sharedMaterial();
    const Color tint = mat ? mat->color : Color::white();
    LineStyle style;
    style.startWidth = startWidth * widthMultiplier;
    style.endWidth = endWidth * widthMultiplier;
    style.startColor = Multiply(startColor, tint);
    style.endColor = Multiply(endColor, tint);
    style.texture = mat ? mat->mainTexture.get() : nullptr;
    const float scale = mat ? mat->mainTextureScale.x : 1.0f;
    if (textureMode == LineTextureMode::Tile) {
        float length = 0.0f;
        for (std::size_t i = 1; i < world.size(); ++i)
            length += (world[i] - world[i - 1]).magnitude();
        // A looped unit square is 4 units long, so a scale of 2 gives 8 repeats.
        style.repeats = length * scale;
    } else {
        style.repeats = scale;
    }
    style.layer = sortingLayerID();
    style.order = sortingOrder;
    if (const ILineGapSource* source = gapSource.get()) {
        thread_local std::vector<LineGapQuad> quads;
        thread_local std::vector<std::pair<float, float>> gaps;
        quads.clear();
        source->AppendLineGaps(0.5f * std::max(std::fabs(style.startWidth), std::fabs(style.endWidth)), quads);
        GapsAlongLine(world, quads, gaps);
        // The style keeps a pointer, which stays good through EmitLineStrip because the vector is
        // thread_local and outlives this block.
        if (!gaps.empty()) style.gaps = &gaps;
    }
    EmitLineStrip(list, view, world, style);
}

}  // namespace eng
