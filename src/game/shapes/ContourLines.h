#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "game/shapes/VertShape.h"

namespace game {

// A block's outline: one line object per edge and one junction sprite per corner, children
// of the block, found again by name so copies inherited through a cut are replaced too.
class ContourLines {
  public:
    static constexpr const char* CONTOUR_LINE_SEGMENT_NAME = "CONTOUR_LINE_SEGMENT";
    static constexpr const char* CONTOUR_LINE_JUNCTION_NAME = "CONTOUR_LINE_JUNCTION";
    // Each segment stops this far short of both corners (world units of the local frame) so
    // the round junction covers the joint.
    static constexpr float SEGMENT_END_INSET = 0.01f;

    ContourLines() = default;
    void Init(eng::GameObject* gameObject, eng::TemplateAsset contourLinePrefab,
              eng::TemplateAsset contourLineJunctionPrefab);
    void ReCreateContourLines(const VertShape& shape);
    void DestroyContourLines();

    const std::vector<eng::Ref<eng::LineRenderer>>& Lines() const { return contourLines; }
    const std::vector<eng::Ref<eng::SpriteRenderer>>& Points() const { return contourPoints; }

  private:
    eng::Ref<eng::GameObject> gameObject;
    eng::TemplateAsset contourLinePrefab;
    eng::TemplateAsset contourLineJunctionPrefab;
    std::vector<eng::Ref<eng::LineRenderer>> contourLines;
    std::vector<eng::Ref<eng::SpriteRenderer>> contourPoints;
};

}  // namespace game
