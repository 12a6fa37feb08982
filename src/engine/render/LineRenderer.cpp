#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/internal/LineStrip.h"
#include "engine/render/internal/RenderMath.h"

namespace eng {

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
    if (loop) world.push_back(world.front());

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
        style.repeats = length * scale;
    } else {
        style.repeats = scale;
    }
    style.layer = sortingLayerID();
    style.order = sortingOrder;
    EmitLineStrip(list, view, world, style);
}

}  // namespace eng
