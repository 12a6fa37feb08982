#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "game/slicing/render/ISlicingLineRenderer.h"

namespace game {

// Draws a block's slice line: a textured line from where the swipe was snapped to where it
// reaches now, a start marker under the snapped start and, once the line crosses the whole
// block, an end marker. The three objects are children of the block, made on first use and
// found again by name, so a piece cloned from a block during a cut adopts the hidden copies
// it inherited instead of making second ones. A plain value held by the block's sliceable
// component; its two colours are level data.
class SlicingLineRenderer : public ISlicingLineRenderer {
    // Read by the block every frame (Hidden): first, so that they share a cache line with
    // what the block reads.
    bool initialized_ = false;
    // A part of the line was made or adopted (they are made on first use): until then
    // there is nothing to hide, and Hidden reads nothing further.
    bool partsMade_ = false;

  public:
    static constexpr const char* SLICE_LINE_NAME = "SliceLine";
    static constexpr const char* SLICE_LINE_START_NAME = "SliceLineStart";
    static constexpr const char* SLICE_LINE_FINISH_NAME = "SliceLineFinish";
    // Of both markers, relative to the block.
    static constexpr eng::Vector3 MARKER_LOCAL_SCALE{0.5f, 0.5f, 0.25f};

    // Level data: the line and the start marker while the line ends inside the block...
    eng::Color lineColorIncomplete = eng::Color::black();
    // ...and the line and the start marker once it crosses the whole block.
    eng::Color lineColorComplete = eng::Color::white();

    // `gameObject` is the block, parent of everything drawn. The line template needs a
    // LineRenderer and a SliceLineInfo with two materials, the start template a
    // SpriteRenderer; the end template may be any object.
    void Init(eng::GameObject* gameObject, eng::TemplateAsset sliceLinePrefab,
              eng::TemplateAsset sliceStartPrefab, eng::TemplateAsset sliceEndPrefab);
    bool initialized() const { return initialized_; }

    void HideLine() override;
    // Nothing of the line shows, so HideLine would change nothing. Cheap for a block never
    // swiped: it has no line objects yet.
    bool Hidden() const;
    // Ignored before Init. DataError when a template lacks what it must carry
    // (nothing half-made is left behind; the next call tries again).
    void DrawSlicingLine(eng::Vector2 sliceLineStart, eng::Vector2 sliceLineEnd,
                         SlicingLineType lineType) override;

    // How many times the line's dash pattern repeats along a line of `length` local units:
    // about twice a unit, never less than once (2 x length rounded half to even).
    static int TextureRepeats(float length);

    eng::GameObject* sliceLineObject() const { return slicelineGo.get(); }
    eng::GameObject* sliceStartObject() const { return sliceStartGo.get(); }
    eng::GameObject* sliceEndObject() const { return sliceEndGo.get(); }
    // This line's own instances of the template's two materials.
    eng::Material* incompleteMaterial() const { return materialIncomplete.get(); }
    eng::Material* completeMaterial() const { return materialComplete.get(); }

  private:
    void CreateSliceLineIfNeeded();
    void CreateLine(eng::GameObject& block);
    void CreateStartMarker(eng::GameObject& block);
    void CreateEndMarker(eng::GameObject& block);
    void InitSliceLinePosition(SlicingLineType lineType, eng::Vector2 start, eng::Vector2 end);

    eng::Ref<eng::GameObject> gameObject;
    eng::TemplateAsset sliceLinePrefab;
    eng::TemplateAsset sliceStartPrefab;
    eng::TemplateAsset sliceEndPrefab;
    eng::Ref<eng::GameObject> slicelineGo;
    eng::Ref<eng::LineRenderer> sliceline;
    eng::Ref<eng::GameObject> sliceStartGo;
    eng::Ref<eng::SpriteRenderer> sliceStart;
    eng::Ref<eng::GameObject> sliceEndGo;
    std::shared_ptr<eng::Material> materialIncomplete;
    std::shared_ptr<eng::Material> materialComplete;
};

}  // namespace game

namespace eng {

// Level data sets the two colours. A clone (a piece of a cut block) starts uninitialised,
// with no objects and no materials of its own: its sliceable component initialises it,
// and it then adopts the children the piece inherited.
template <>
struct FieldTraits<game::SlicingLineRenderer> {
    static void Read(const nlohmann::json& value, game::SlicingLineRenderer& out, ReadContext& ctx);
    static void Copy(game::SlicingLineRenderer& dst, const game::SlicingLineRenderer& src, CloneContext&) {
        dst = game::SlicingLineRenderer{};
        dst.lineColorIncomplete = src.lineColorIncomplete;
        dst.lineColorComplete = src.lineColorComplete;
    }
};

}  // namespace eng
