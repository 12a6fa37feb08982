#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/shapes/VertShape.h"

namespace game {

// Keeps a block's polygon, its triangle mesh and its physics outline in step. Owned by the
// block's polygon component, which drives it; the shape is shared with the slicing code.
class PolygonRenderer {
  public:
    explicit PolygonRenderer(eng::GameObject* gameObject);

    // Takes the shape, brings it to `currentScale` (an area factor of its full-scale area)
    // and rebuilds the mesh and the collider path.
    void Init(VertShape shape, double currentScale, VertShape::eResizeType resizeType,
              VertShape::eResizeCenter resizeCenter, bool textureMask, bool physicFromShape,
              eng::PolygonCollider2D* collider, bool jaggedEdges, std::string jaggedEdgesPattern,
              int jaggedEdgesSeed);

    // None until Init.
    VertShape* Shape() { return shape ? &*shape : nullptr; }
    const VertShape* Shape() const { return shape ? &*shape : nullptr; }
    double CurrentScale() const { return currentScale; }

    // Nothing when the factor is exactly the current one.
    void SetScale(double newScale);
    // Re-bases the shape so its present size counts as factor `value`; nothing is redrawn.
    void AttachScaleToCurrentSize(double value);
    // Splits along start -> end (local frame) and gives the left half to the first polygon
    // component found on `childLeft` (or below), the right half to `childRight`'s.
    void Slice(eng::Vector2 start, eng::Vector2 end, eng::GameObject* childLeft, eng::GameObject* childRight);

    void ReCreateMesh();
    void ComputeMeshVertices(std::vector<eng::Vector2>& vertices, std::vector<int>& triangles);
    void setPhysicFromShape();

  private:
    eng::Ref<eng::GameObject> gameObject;
    eng::Ref<eng::PolygonCollider2D> collider;
    std::optional<VertShape> shape;
    double currentScale = 1.0;
    bool textureMask = false;
    bool jaggedEdges = false;
    std::string jaggedEdgesPattern;
    int jaggedEdgesSeed = 0;
    // One warning per block when its jagged outline is too big to draw.
    bool warnedTooManyJaggedPoints = false;
    bool physicFromShape = true;
    VertShape::eResizeType resizeType = VertShape::eResizeType::RESIZE_TYPE_NORMAL;
    VertShape::eResizeCenter resizeCenter = VertShape::eResizeCenter::RESIZE_FROM_CENTER;
};

}  // namespace game
