#include "game/services/RendererExtensions.h"

#include "engine/render/SpriteRenderer.h"

namespace game {

std::array<eng::Vector3, 4> RendererExtensions::GetCorners(const eng::Bounds& obj, bool includePosition) {
    const eng::Vector3 m = includePosition ? obj.center : eng::Vector3{};
    const eng::Vector3 e = obj.extents;
    return {eng::Vector3{m.x - e.x, m.y - e.y, 0.0f}, eng::Vector3{m.x - e.x, m.y + e.y, 0.0f},
            eng::Vector3{m.x + e.x, m.y + e.y, 0.0f}, eng::Vector3{m.x + e.x, m.y - e.y, 0.0f}};
}

std::array<eng::Vector2, 4> RendererExtensions::GetCornersAsVector2(const eng::Bounds& obj,
                                                                    bool includePosition) {
    const auto c = GetCorners(obj, includePosition);
    return {eng::Vector2{c[0].x, c[0].y}, eng::Vector2{c[1].x, c[1].y}, eng::Vector2{c[2].x, c[2].y},
            eng::Vector2{c[3].x, c[3].y}};
}

// Detaching the renderer, clearing its rotation, measuring its world box and mapping that
// back gives exactly the sprite's own box about its pivot (scale is applied and undone), so
// it is read directly: moving the object out of its parent would wake or enable it when the
// parent is inactive and would change its place among its siblings.
eng::Bounds RendererExtensions::GetImprovedLocalBounds(const eng::SpriteRenderer& sr) {
    if (!sr.sprite) return {};
    return sr.sprite->bounds();
}

}  // namespace game
