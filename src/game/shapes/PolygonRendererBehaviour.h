#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/scene/Template.h"
#include "game/common/EventHandlers.h"
#include "game/common/ISliceableComponent.h"
#include "game/common/UnitArea.h"
#include "game/shapes/ContourLines.h"
#include "game/shapes/IPolygonRendererInitializer.h"
#include "game/shapes/PolygonRenderer.h"
#include "game/shapes/VertShape.h"

namespace game {

// Gives a block its polygon: builds the shape from its source at start, keeps the mesh,
// collider and outline in step, and resizes it to the block's fraction (an area factor of
// `areaWhenFullScale`).
class PolygonRendererBehaviour : public eng::Behaviour,
                                 public ISliceableComponent,
                                 public IPolygonRendererInitializer {
  public:
    enum class PolygonSource : std::int32_t {
        ShapeId = 0,
        Vector = 1,
        PolygonCollider2D = 2,
        InternalVertShape = 3,
    };

    struct ResizeEventArgs {
        VertShape* Shape = nullptr;
        double OldSizeFactor = 0.0;
        double NewSizeFactor = 0.0;
        VertShape::eResizeType ResizeType = VertShape::eResizeType::RESIZE_TYPE_NORMAL;
        VertShape::eResizeCenter ResizeCenter = VertShape::eResizeCenter::RESIZE_FROM_CENTER;
    };
    struct OverrideCurrentSizeEventArgs {
        double ScaleOverride = 0.0;
    };

    // Editor-set.
    VertShape::eResizeType resizeType = VertShape::eResizeType::RESIZE_TYPE_NORMAL;
    VertShape::eResizeCenter resizeCenter = VertShape::eResizeCenter::RESIZE_FROM_CENTER;
    PolygonSource polygonSource = PolygonSource::ShapeId;
    std::string shapeID = "Square";
    eng::Ref<eng::GameObject> pivot;
    eng::Ref<eng::PolygonCollider2D> syncedCollider;
    std::vector<eng::Vector2> vertices;
    bool specifyAreaWhenFullScale = true;
    double areaWhenFullScale = SLICE_FRACTION_UNIT_AREA;
    bool textureMask = false;
    bool physicFromShape = true;
    bool jaggedEdges = false;
    int jaggedEdgesSeed = 0;
    std::string jaggedEdgesPattern = "small";
    bool showContourLine = true;
    eng::TemplateAsset contourLinePrefab;
    eng::TemplateAsset contourLineJunctionPrefab;

    // Run-time.
    EventHandlers<PolygonRendererBehaviour, ResizeEventArgs> ResizeEvent;
    EventHandlers<PolygonRendererBehaviour, OverrideCurrentSizeEventArgs> OverrideCurrentSizeEvent;

    void Start() override;
    // The shape is built at start and read by the block's other components at theirs (the
    // sliceable and block components sit on the root, this one usually on a child).
    int StartOrder() const override { return -100; }

    void Slice(eng::Vector2 start, eng::Vector2 end, eng::GameObject* childLeft,
               eng::GameObject* childRight) override;
    void InitByShapeId(const std::string& ShapeId) override;
    void InitByVertices(const std::vector<eng::Vector2>& verticesList) override;

    game::PolygonRenderer* PolygonRenderer() const { return polygonRenderer.get(); }
    // The current shape, or none before initialisation (or after it failed).
    VertShape* Shape() const { return polygonRenderer ? polygonRenderer->Shape() : nullptr; }
    const ContourLines& Contour() const { return contourLines; }

    void Resize(double value);
    void AttachScaleToCurrentSize(double scaleOverride);
    void InternalInitFromShape(VertShape shape);
    void InitFromPolygonSource();

    bool IsThereAScaleOverride() const { return isThereAScaleOverride; }
    double ScaleOverride() const { return scaleOverride; }
    double CurrentScale() const { return currentScale; }

  private:
    void RecreateContour();

    std::unique_ptr<game::PolygonRenderer> polygonRenderer;
    double currentScale = 1.0;
    bool isThereAScaleOverride = false;
    double scaleOverride = -1.0;
    bool dontReinitialize = false;
    bool initialized = false;
    ContourLines contourLines;
};

}  // namespace game
