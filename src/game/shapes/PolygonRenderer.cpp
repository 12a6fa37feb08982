/*
 * Holds one block's shape and turns each change of it into a fresh mesh and, if wanted, a fresh
 * collider path. Init and SetScale resize the shape and then call ReCreateMesh, which takes the
 * points and triangles from ComputeMeshVertices, adds texture coordinates and ends with
 * setPhysicFromShape. Slice passes the halves to the polygon components of other objects, which
 * build themselves from them. The shape is empty until Init, and the public operations do nothing
 * to it before then, except ComputeMeshVertices, which requires it.
 */
#include "game/shapes/PolygonRenderer.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/common/DataError.h"
#include "game/shapes/EdgesJagger.h"
#include "game/shapes/PolygonRendererBehaviour.h"
#include "game/shapes/Triangulator.h"
#include "game/shapes/VerticeHelper.h"

namespace game {

PolygonRenderer::PolygonRenderer(eng::GameObject* gameObject_) : gameObject(gameObject_) {}

void PolygonRenderer::Init(VertShape shape_, double currentScale_, VertShape::eResizeType resizeType_,
                           VertShape::eResizeCenter resizeCenter_, bool textureMask_, bool physicFromShape_,
                           eng::PolygonCollider2D* collider_, bool jaggedEdges_,
                           std::string jaggedEdgesPattern_, int jaggedEdgesSeed_) {
    shape = std::move(shape_);
    currentScale = currentScale_;
    resizeType = resizeType_;
    resizeCenter = resizeCenter_;
    textureMask = textureMask_;
    physicFromShape = physicFromShape_;
    collider = collider_;
    jaggedEdges = jaggedEdges_;
    jaggedEdgesPattern = std::move(jaggedEdgesPattern_);
    jaggedEdgesSeed = jaggedEdgesSeed_;
    // The settings above must be stored first, because the resize and the rebuild read them from
    // the members.
    shape->Resize(currentScale, resizeType, resizeCenter);
    ReCreateMesh();
}

void PolygonRenderer::SetScale(double newScale) {
    if (newScale == currentScale) return;
    currentScale = newScale;
    // Without a shape the factor is merely remembered, and a later Init replaces it with its own
    // argument.
    if (!shape) return;
    shape->Resize(newScale, resizeType, resizeCenter);
    ReCreateMesh();
}

void PolygonRenderer::AttachScaleToCurrentSize(double value) {
    if (shape) shape->AttachScaleToCurrentSize(value);
}

void PolygonRenderer::Slice(eng::Vector2 start, eng::Vector2 end, eng::GameObject* childLeft,
                            eng::GameObject* childRight) {
    if (!shape) return;
    std::vector<VertShape> vertShapes;
    // A line that does not split the shape leaves both children untouched. The size test also
    // guards the use of elements 0 and 1 below.
    if (!shape->Split(start, end, vertShapes) || vertShapes.size() <= 1) return;
    auto* left = childLeft ? childLeft->GetComponentInChildren<PolygonRendererBehaviour>(true) : nullptr;
    auto* right = childRight ? childRight->GetComponentInChildren<PolygonRendererBehaviour>(true) : nullptr;
    if (left) left->InternalInitFromShape(vertShapes[0]);
    if (right) right->InternalInitFromShape(vertShapes[1]);
}

void PolygonRenderer::ComputeMeshVertices(std::vector<eng::Vector2>& vertices, std::vector<int>& triangles) {
    // This orders the shape's own list, so the collider path set later follows the same order. The
    // jagger depends on it: on a clockwise outline its positive offsets point outwards.
    VerticeHelper::SortClockwise(shape->Vertices());
    if (!jaggedEdges) {
        vertices = shape->Vertices();
        triangles = Triangulator::TriangulateConvex(vertices);
        return;
    }
    const EdgesJagger jagger;
    // Jagg throws above the limit, so the count is tested first. Writing the test as a negated <=
    // sends a NaN count to the plain outline along with an infinite one.
    if (!(jagger.PointsNeeded(shape->Vertices(), jaggedEdgesPattern) <= EdgesJagger::MAX_OUTLINE_POINTS)) {
        // A huge block, or a profile of tiny teeth: the plain outline still shows the block.
        if (!warnedTooManyJaggedPoints) {
            warnedTooManyJaggedPoints = true;
            eng::GameObject* go = gameObject.get();
            eng::Log::Warning("Jagged edges '" + DataError::Excerpt(jaggedEdgesPattern) +
                              "' on game object '" + (go ? go->name : std::string()) +
                              "' would need too many points; the plain outline is drawn");
        }
        vertices = shape->Vertices();
        triangles = Triangulator::TriangulateConvex(vertices);
        return;
    }
    vertices = jagger.Jagg(shape->Vertices(), jaggedEdgesPattern, jaggedEdgesSeed);
    // Teeth make the outline concave, so the convex routine used above would not do. The list is
    // handed over for updating, and the indices refer to it as it stands after the call.
    triangles = Triangulator::TriangulateConcaveAndUpdateVerticeList(vertices);
}

void PolygonRenderer::ReCreateMesh() {
    eng::GameObject* go = gameObject.get();
    if (!go || !shape) return;
    auto* filter = go->GetComponent<eng::MeshFilter>();
    if (!filter) filter = go->AddComponent<eng::MeshFilter>();
    // Reuse the object's own mesh; a clone got its own copy when it was made.
    std::shared_ptr<eng::Mesh> mesh = filter->sharedMesh ? filter->sharedMesh : std::make_shared<eng::Mesh>();
    // The old triangles go before new points arrive, since a shorter point list would leave them
    // with indices past its end.
    mesh->Clear();

    std::vector<eng::Vector2> vertices;
    std::vector<int> triangles;
    ComputeMeshVertices(vertices, triangles);

    mesh->SetVertices(VerticeHelper::Vector2To3(vertices));
    mesh->SetTriangles(std::move(triangles));
    std::vector<eng::Vector2> uv;
    uv.reserve(vertices.size());
    for (const eng::Vector2& v : vertices) {
        // With the mask, the texture is pinned to world space as of this rebuild: on an unrotated,
        // unscaled object at (10, 0), the point (1, 2) gets (11, 2) instead of (1, 2). Moving the
        // object later does not change the coordinates until the mesh is rebuilt.
        if (textureMask) {
            const eng::Vector3 w = go->transform().TransformPoint({v.x, v.y, 0.0f});
            uv.push_back({w.x, w.y});
        } else {
            uv.push_back(v);
        }
    }
    mesh->SetUV(std::move(uv));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->dontSave = true;
    filter->SetMesh(std::move(mesh));
    setPhysicFromShape();
}

// Physics gets the plain outline even when the mesh is jagged, so the teeth are purely visual and
// add no collider points.
void PolygonRenderer::setPhysicFromShape() {
    eng::PolygonCollider2D* c = collider.get();
    if (!physicFromShape || !c || !shape) return;
    // Every change rebuilds the body's shapes: one call, and none when the collider already
    // has exactly this outline (a piece of a cut gets its half, then is sized to that half).
    if (c->pathCount() == 1 && c->GetPath(0) == shape->Vertices()) return;
    c->SetPoints(shape->Vertices());
}

}  // namespace game
