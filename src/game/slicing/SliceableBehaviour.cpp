#include "game/slicing/SliceableBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/MeshFilter.h"
#include "game/shapes/b2MatLib.h"

namespace game {

ICEFALL_REFLECT(SliceableBehaviour, eng::Behaviour) {
    using S = SliceableBehaviour;
    type.Field("sliceLinePrefab", &S::sliceLinePrefab)
        .Field("sliceStartPrefab", &S::sliceStartPrefab)
        .Field("sliceEndPrefab", &S::sliceEndPrefab)
        .Field("polyRenderer", &S::polyRenderer)
        .Field("unsliceable", &S::unsliceable)
        .Field("snapPointsPerEdge", &S::snapPointsPerEdge)
        .Field("preSlicingLines", &S::preSlicingLines)
        .Field("preSlicingLinePrefab", &S::preSlicingLinePrefab)
        .Field("debugShowSnapPointsInEditor", &S::debugShowSnapPointsInEditor)
        .Field("unsliceableAreas", &S::unsliceableAreas)
        .Field("slicingStartSound", &S::slicingStartSound)
        .Field("slicingEndSound", &S::slicingEndSound);
}

void SliceableBehaviour::Start() {}

void SliceableBehaviour::OnDestroy() {}

eng::Vector2 SliceableBehaviour::GetLocalCenterOfShape() const {
    PolygonRendererBehaviour* poly = polyRenderer.get();
    if (!poly) return {};
    auto* filter = poly->gameObject().GetComponent<eng::MeshFilter>();
    if (!filter || !filter->mesh()) return {};
    const eng::Mesh& mesh = *filter->mesh();
    return b2MatLib::GetCenterOfShape(mesh.vertices(), mesh.triangles());
}

eng::Vector2 SliceableBehaviour::GetWorldGameObjectCenterOfShape() const {
    const eng::Vector2 local = GetLocalCenterOfShape();
    const eng::Vector3 world = transform().TransformPoint(eng::Vector3{local.x, local.y, 0.0f});
    return {world.x, world.y};
}

}  // namespace game
