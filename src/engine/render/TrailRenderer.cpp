/*
 * Records where a moving object has been and draws those points as a fading strip. LateUpdate ages
 * out old points and adds a new one once the object has moved far enough; Emit lists them newest
 * first and passes them to EmitLineStrip with the material's tint and texture.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/internal/LineStrip.h"
#include "engine/render/internal/RenderMath.h"

namespace eng {

// Points from before a disable would otherwise join the old place to the new one.
void TrailRenderer::OnEnable() {
    points_.clear();
}

void TrailRenderer::DropOld(double now) {
    // Points are stored oldest first, so the loop can stop at the first young one. With time 0.5
    // and now 10, a point born at 9.4 goes and one born at 9.6 stays.
    while (!points_.empty() && now - points_.front().born > static_cast<double>(time))
        points_.pop_front();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::time();
    DropOld(now);
    // Ageing comes before this return, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    const Vector3 here = transform().position();
    if (points_.empty() || (here - points_.back().position).magnitude() >= minVertexDistance) {
        points_.push_back({here, now});
    }
}

void TrailRenderer::Emit(DrawList& list, const CameraView& view) {
    if (points_.empty()) return;
    // Head first: the start width and colour sit at the object.
    thread_local std::vector<Vector3> world;
    world.clear();
    // The live position closes the distance between the last recorded point and the object, which
    // can be up to minVertexDistance.
    if (emitting) world.push_back(transform().position());
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        world.push_back(it->position);
    if (StripOutsideView(view, world, std::max(std::fabs(startWidth), std::fabs(endWidth)))) return;

    const Material* mat = sharedMaterial();
    const Color tint = mat ? mat->color : Color::white();
    LineStyle style;
    style.startWidth = startWidth;
    style.endWidth = endWidth;
    style.startColor = Multiply(startColor, tint);
    style.endColor = Multiply(endColor, tint);
    style.texture = mat ? mat->mainTexture.get() : nullptr;
    float repeats = mat ? mat->mainTextureScale.x : 1.0f;
    if (textureMode == LineTextureMode::Tile) {
        float length = 0.0f;
        for (std::size_t i = 1; i < world.size(); ++i)
            length += (world[i] - world[i - 1]).magnitude();
        // In Tile mode the material's scale counts repeats per world unit: scale 2 over a length
        // of 3 gives 6.
        repeats *= length;
    }
    style.repeats = repeats;
    style.layer = sortingLayerID();
    style.order = sortingOrder;
    EmitLineStrip(list, view, world, style);
}

}  // namespace eng
