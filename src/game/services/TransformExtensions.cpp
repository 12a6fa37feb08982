/*
 * Helpers over the engine's transforms: a search for a descendant by name, and conversions of
 * points and boxes between local and world space. Both box conversions go through MapBox and
 * differ just in the direction of the point mapping.
 */
#include "game/services/TransformExtensions.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "game/services/RendererExtensions.h"

namespace game {

namespace {

// Starts from a zero-size box at the mapped centre and grows it over the mapped corners.
template <class Map>
eng::Bounds MapBox(const eng::Bounds& bounds, Map map) {
    eng::Vector3 lo = map(bounds.center);
    eng::Vector3 hi = lo;
    for (const eng::Vector3& corner : RendererExtensions::GetCorners(bounds, true)) {
        // A rotation or a negative scale can change which corner is lowest, so each corner is
        // mapped and compared. A 2 by 2 box turned by 45 degrees comes out about 2.83 wide and
        // high.
        const eng::Vector3 p = map(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return eng::Bounds::FromMinMax(lo, hi);
}

}  // namespace

eng::Transform* TransformExtensions::FindDeepChild(const eng::Transform* aParent, std::string_view aName) {
    if (!aParent) return nullptr;
    // Children are checked by name before any of them is searched, at each level of the recursion,
    // so within one subtree a nearer match beats a deeper one. aParent's own name is not tested.
    for (eng::Transform* child : aParent->children()) {
        if (child->gameObject().name == aName) return child;
    }
    for (eng::Transform* child : aParent->children()) {
        if (eng::Transform* found = FindDeepChild(child, aName)) return found;
    }
    return nullptr;
}

eng::Vector3 TransformExtensions::TransformPointFromOtherTransform(const eng::Transform& self,
                                                                   eng::Vector3 position,
                                                                   const eng::Transform& otherTransform) {
    // Goes by way of world space. With no rotation or scaling, the other transform at x = 5 and
    // self at x = 2, a point at x = 1 is at 6 in the world and at 4 for self.
    return self.InverseTransformPoint(otherTransform.TransformPoint(position));
}

eng::Bounds TransformExtensions::TransformBounds(const eng::Transform& self, const eng::Bounds& bounds) {
    return MapBox(bounds, [&self](eng::Vector3 p) { return self.TransformPoint(p); });
}

eng::Bounds TransformExtensions::InverseTransformBounds(const eng::Transform& self,
                                                        const eng::Bounds& bounds) {
    return MapBox(bounds, [&self](eng::Vector3 p) { return self.InverseTransformPoint(p); });
}

}  // namespace game
