#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "game/common/SerializableLine.h"

namespace game {

// Draws the cuts a designer allows on a line-bound block: one guide line per pre-slicing
// line, children of the block's polygon object so they move and turn with it. A plain value
// held by the block's sliceable component, which calls ReGenerate each time it fits the
// lines to the block again.
class PresliceLineRenderer {
  public:
    // The name of every guide-line object; old ones are found again by it.
    static constexpr const char* PRESLICE_LINE_NAME = "PRESLICE_LINE_NAME";

    // `preSlicingLines` is the block's own list, read at each ReGenerate (so it must live as
    // long as this renderer); null draws none. The template needs a LineRenderer.
    void Init(const std::vector<SerializableLine>* preSlicingLines, eng::TemplateAsset preSliceLinePrefab);

    // Replaces the guide lines under `parent` by one per pre-slicing line. A replaced line
    // leaves `parent` at once (it is destroyed at the end of the frame), so a second call in
    // the same frame, or a clone of the block made before the frame ends, never sees it.
    // DataError when there are lines to draw and the template is missing or has
    // no LineRenderer.
    void ReGenerate(eng::GameObject* parent);
    // One guide line from `line.start` to `line.end` (in `parent`'s frame); the new object.
    eng::GameObject* GenerateOneLine(eng::GameObject& parent, const SerializableLine& line);

    const std::vector<eng::Ref<eng::GameObject>>& preSlicingLineRenderers() const {
        return preSlicingLineRenderers_;
    }

  private:
    const std::vector<SerializableLine>* preSlicingLines = nullptr;
    eng::TemplateAsset preSliceLinePrefab;
    std::vector<eng::Ref<eng::GameObject>> preSlicingLineRenderers_;
};

}  // namespace game
