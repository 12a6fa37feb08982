#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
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
    // How a made object looked when it was made: a rebuild that finds any of it changed
    // (hidden, tinted, moved, scaled) makes fresh ones, as it always did.
    struct Made {
        eng::Ref<eng::GameObject> object;
        eng::Ref<eng::LineRenderer> line;
        eng::Ref<eng::SpriteRenderer> sprite;
        bool hasRenderer = false;
        bool active = true;
        bool enabled = true;
        eng::Color color;  // a sprite's tint, or a line's start colour
        eng::Color lineEnd;
        eng::Vector3 localPosition;
        float localRotation = 0.0f;
        eng::Vector3 localScale;
    };
    static Made Snapshot(eng::GameObject& obj, eng::LineRenderer* line, eng::SpriteRenderer* sprite);
    static bool Unchanged(const Made& made);
    bool StillShows(const VertShape& shape) const;

    eng::Ref<eng::GameObject> gameObject;
    eng::TemplateAsset contourLinePrefab;
    eng::TemplateAsset contourLineJunctionPrefab;
    std::vector<eng::Ref<eng::LineRenderer>> contourLines;
    std::vector<eng::Ref<eng::SpriteRenderer>> contourPoints;
    // What the present outline was made from, so that a rebuild in the same frame from the
    // same corners (a piece of a cut gets its half, then its share of the fraction sizes it
    // to that very half) keeps the fresh objects instead of making them again.
    std::vector<Made> built;
    std::vector<eng::Vector2> builtFrom;
    std::string builtLinePath;
    std::string builtJunctionPath;
    std::int64_t builtFrame = -1;
};

}  // namespace game
