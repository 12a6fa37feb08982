/*
 * Finds where a fraction display sits on a block and how big it may be there. The centre is the
 * polygon's centre of mass in the block's own frame. The size comes from moving the outline into
 * the caller's frame, taking 90% of its bounds as the allowed region, scaling the box up if it
 * starts inside that region, then shrinking it until it fits. The box's centre never moves, only
 * its extents.
 */
#include "game/fractions/PolyRenderFractionRenderInfo.h"

#include <algorithm>

#include "game/shapes/EngineExtensions.h"
#include "game/shapes/VerticeHelper.h"
#include "game/shapes/b2MassData.h"

namespace game {

PolyRenderFractionRenderInfo::PolyRenderFractionRenderInfo(const eng::Transform& shapeCoordinateSystem_,
                                                           const VertShape& shape_, FractionScaleAlgoType)
    : shapeCoordinateSystem(const_cast<eng::Transform*>(&shapeCoordinateSystem_)), shape(shape_.Vertices()) {}

eng::Vector2 PolyRenderFractionRenderInfo::FractionCenterPosition() {
    // The density of 1 does not affect the result, as a uniform density cancels out of the centre.
    b2MassData mass;
    EngineExtensions::ComputeMass(shape, mass, 1.0f);
    return mass.center;
}

namespace {

bool StrictlyInside(const eng::Bounds& box, eng::Vector2 lo, eng::Vector2 hi) {
    const eng::Vector3 bmin = box.min();
    const eng::Vector3 bmax = box.max();
    return bmin.x > lo.x && bmin.y > lo.y && bmax.x < hi.x && bmax.y < hi.y;
}

std::vector<eng::Vector2> Outline(const eng::Bounds& box) {
    const eng::Vector3 lo = box.min();
    const eng::Vector3 hi = box.max();
    return {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
}

}  // namespace

eng::Bounds PolyRenderFractionRenderInfo::CalcMaxBoundingBox(const eng::Transform& coordinateSystemToUse,
                                                             eng::Bounds box) {
    const eng::Transform* from = shapeCoordinateSystem.get();
    std::vector<eng::Vector2> local;
    local.reserve(shape.size());
    for (eng::Vector2 v : shape) {
        // Without a shape transform the points are taken as world points already.
        const eng::Vector3 world =
            from ? from->TransformPoint({v.x, v.y, 0.0f}) : eng::Vector3{v.x, v.y, 0.0f};
        const eng::Vector3 p = coordinateSystemToUse.InverseTransformPoint(world);
        local.push_back({p.x, p.y});
    }
    if (local.empty()) return {box.center, {0.0f, 0.0f, 0.0f}};

    eng::Vector2 lo = local[0];
    eng::Vector2 hi = local[0];
    for (eng::Vector2 p : local) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const eng::Vector2 mid = (lo + hi) * 0.5f;
    const eng::Vector2 half = (hi - lo) * (0.5f * AVAILABLE_PARENT_BOUND_BOX_IN_PERCENT);
    lo = mid - half;
    hi = mid + half;

    // A box with a zero side skips the growth, which would divide by zero.
    if (StrictlyInside(box, lo, hi) && box.extents.x > 0.0f && box.extents.y > 0.0f) {
        // The larger ratio makes the box overshoot, and the loop brings it back: a 1 by 1 box
        // centred in a 9 by 4.5 region grows to 9 by 9, and its height first fits after seven
        // shrinks, at about 4.3.
        const float grow =
            std::max((hi.x - lo.x) / (box.extents.x * 2.0f), (hi.y - lo.y) / (box.extents.y * 2.0f));
        box.extents = {box.extents.x * grow, box.extents.y * grow, 0.0f};
    }
    for (int i = 0; i < MAX_FIT_TESTS; ++i) {
        if (StrictlyInside(box, lo, hi) && !VerticeHelper::DoShapesIntersect(Outline(box), local)) return box;
        box.extents = box.extents * 0.9f;
    }
    // No test passed: the box is now about 1.3% of its starting size, and this last size is
    // untested.
    return box;
}

}  // namespace game
