/*
 * Orders, matches and searches the snap points of one edge, leaving the geometry to the shared
 * shape helpers.
 */
#include "game/slicing/EdgeSnapPoints.h"

#include "game/common/Vector2Extensions.h"
#include "game/shapes/VerticeHelper.h"
#include "game/shapes/b2MatLib.h"

namespace game {

void EdgeSnapPoints::ArrangeClockwise() {
    if (!snapPoints.empty()) VerticeHelper::SortClockwise(snapPoints);
}

bool EdgeSnapPoints::IsThisEdge(eng::Vector2 otherStart, eng::Vector2 otherEnd) const {
    // Both ends must match in the same direction, so a neighbouring edge that shares just one
    // corner is not taken for this one.
    const bool sameWay = Vector2Extensions::VecEquals(edgeStart, otherStart) &&
                         Vector2Extensions::VecEquals(edgeEnd, otherEnd);
    const bool reversed = Vector2Extensions::VecEquals(edgeStart, otherEnd) &&
                          Vector2Extensions::VecEquals(edgeEnd, otherStart);
    return sameWay || reversed;
}

eng::Vector2 EdgeSnapPoints::ReturnClosest(eng::Vector2 point) const {
    return b2MatLib::GetClosestVertice(point, snapPoints);
}

}  // namespace game
