/*
 * Draws the line of a swipe over a block from three child objects: a line and two end markers.
 * Init only stores the block and the templates; DrawSlicingLine then makes or adopts whatever part
 * is missing, activates the parts, tints the line and the start marker, and leaves the points, the
 * material and its dash repeats to InitSliceLinePosition. HideLine deactivates the same objects,
 * which the next draw reuses. A template that lacks a needed part ends in a DataError. The reader
 * at the end takes the two colours from level data.
 */
#include "game/slicing/render/SlicingLineRenderer.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "game/common/DataError.h"
#include "game/fractions/FractionRender.h"
#include "game/slicing/SliceableBehaviour.h"
#include "game/slicing/render/SliceLineInfo.h"

namespace game {

ICEFALL_REFLECT(SlicingLineRenderer, void) {
    type.Field("lineColorIncomplete", &SlicingLineRenderer::lineColorIncomplete)
        .Field("lineColorComplete", &SlicingLineRenderer::lineColorComplete);
}

namespace {

std::string TemplateFile(const eng::TemplateAsset& prefab) {
    return "templates/" + prefab.path + ".json";
}

// A direct child of `parent` by exact name, or null.
eng::GameObject* FindChild(const eng::GameObject& parent, const char* childName) {
    eng::Transform* child = parent.transform().Find(childName);
    return child ? &child->gameObject() : nullptr;
}

// The template's instance as a child of `block` at its origin, named `childName`.
eng::GameObject* InstantiateChild(eng::GameObject& block, const eng::TemplateAsset& prefab,
                                  const char* childName, const char* prefabField) {
    // Checked before anything is instantiated, so this error leaves no object under the block to
    // clean up.
    if (prefab.empty()) {
        throw DataError(
            "Block '" + block.name + "' has no template for its " + childName + " (" + prefabField + ")", "",
            "GameObject '" + block.name + "'", prefabField);
    }
    eng::GameObject* go = eng::Instantiate(prefab, &block.transform());
    go->name = childName;
    return go;
}

// Throws for a template that lacks a part, first removing the instance this call made
// (an adopted child is the block's own and stays).
[[noreturn]] void Reject(eng::GameObject& go, bool created, const eng::TemplateAsset& prefab,
                         const std::string& field, const std::string& problem) {
    // Removed at once, not at the end of the frame: a rejected instance already bears the child
    // name, so a draw later in the same frame would find it and adopt it.
    if (created) eng::Object::DestroyImmediate(&go);
    const std::string file = TemplateFile(prefab);
    throw DataError("Slice line template " + file + ": " + field + " " + problem, file, "", field);
}

}  // namespace

// Makes no objects; they wait for the first DrawSlicingLine, which does nothing until this has
// run.
void SlicingLineRenderer::Init(eng::GameObject* gameObject_, eng::TemplateAsset sliceLinePrefab_,
                               eng::TemplateAsset sliceStartPrefab_, eng::TemplateAsset sliceEndPrefab_) {
    gameObject = gameObject_;
    sliceLinePrefab = std::move(sliceLinePrefab_);
    sliceStartPrefab = std::move(sliceStartPrefab_);
    sliceEndPrefab = std::move(sliceEndPrefab_);
    initialized_ = true;
}

// Works in double and corrects exact halves only. Length 1.25 doubles to 2.5, which std::round
// makes 3; the tie branch gives 2 x round(1.25) = 2. Length 1.75 doubles to 3.5 and gives 4 either
// way. Length 0.25 doubles to 0.5, becomes 0 and is raised to 1.
int SlicingLineRenderer::TextureRepeats(float length) {
    const double twice = 2.0 * std::abs(static_cast<double>(length));
    double n = std::round(twice);
    // std::round takes halves away from zero; the dash count takes them to the even side.
    if (std::abs(twice - std::trunc(twice)) == 0.5) n = 2.0 * std::round(twice / 2.0);
    return n < 1.0 ? 1 : static_cast<int>(n);
}

// Each part is checked on its own, so losing one remakes only that one. The line and the start
// marker are also redone when their component reference is empty, because drawing goes through it.
void SlicingLineRenderer::CreateSliceLineIfNeeded() {
    eng::GameObject* block = gameObject.get();
    if (!block) return;
    if (!slicelineGo || !sliceline) CreateLine(*block);
    if (!sliceStartGo || !sliceStart) CreateStartMarker(*block);
    if (!sliceEndGo) CreateEndMarker(*block);
}

// Every check comes before the first change to the members. A throw therefore leaves the line's
// references as they were, and the next draw starts again from the search by name.
void SlicingLineRenderer::CreateLine(eng::GameObject& block) {
    eng::GameObject* go = FindChild(block, SLICE_LINE_NAME);
    const bool created = go == nullptr;
    if (created) go = InstantiateChild(block, sliceLinePrefab, SLICE_LINE_NAME, "sliceLinePrefab");

    auto* line = go->GetComponent<eng::LineRenderer>();
    if (!line) Reject(*go, created, sliceLinePrefab, "LineRenderer", "is missing");
    const auto* info = go->GetComponent<SliceLineInfo>();
    if (!info) Reject(*go, created, sliceLinePrefab, "SliceLineInfo", "is missing");
    const auto& materials = info->sliceLineMaterials;
    if (materials.size() < 2) {
        Reject(*go, created, sliceLinePrefab, "SliceLineInfo.sliceLineMaterials",
               "needs 2 materials (0: partial line, 1: full line), has " + std::to_string(materials.size()));
    }
    for (std::size_t i = 0; i < 2; ++i) {
        if (!materials[i]) {
            Reject(*go, created, sliceLinePrefab,
                   "SliceLineInfo.sliceLineMaterials[" + std::to_string(i) + "]", "is null");
        }
    }

    // Applied to an adopted child as well as to a new one: with no offset and the block's own
    // rotation, points given in the block's frame land where the swipe was.
    go->transform().SetParent(&block.transform(), false);
    go->transform().localPosition = eng::Vector3::zero();
    go->transform().SetRotation(block.transform().rotation());
    // The points are in the block's frame, whatever the template says.
    line->useWorldSpace = false;
    line->SetColors(lineColorIncomplete, lineColorIncomplete);
    // Own instances: the texture scale set per swipe must not reach other blocks' lines.
    materialIncomplete = materials[SliceLineInfo::PARTIAL_MATERIAL_INDEX]->Instantiate();
    materialComplete = materials[SliceLineInfo::FULL_MATERIAL_INDEX]->Instantiate();
    // Stored last, once both materials exist, since these two references are what marks the line
    // as ready.
    slicelineGo = go;
    sliceline = line;
    partsMade_ = true;
}

// Same course as CreateLine: find by name or instantiate, check, then store. The sprite is needed
// because each draw recolours it.
void SlicingLineRenderer::CreateStartMarker(eng::GameObject& block) {
    eng::GameObject* go = FindChild(block, SLICE_LINE_START_NAME);
    const bool created = go == nullptr;
    if (created) go = InstantiateChild(block, sliceStartPrefab, SLICE_LINE_START_NAME, "sliceStartPrefab");
    auto* sprite = go->GetComponent<eng::SpriteRenderer>();
    if (!sprite) Reject(*go, created, sliceStartPrefab, "SpriteRenderer", "is missing");
    go->transform().SetParent(&block.transform(), false);
    go->transform().localScale = MARKER_LOCAL_SCALE;
    sprite->color = lineColorIncomplete;
    sliceStartGo = go;
    sliceStart = sprite;
    partsMade_ = true;
}

// No component is demanded here, as the end marker is only moved, shown and hidden, never tinted.
// That is why nothing can be rejected after it is made.
void SlicingLineRenderer::CreateEndMarker(eng::GameObject& block) {
    eng::GameObject* go = FindChild(block, SLICE_LINE_FINISH_NAME);
    if (!go) go = InstantiateChild(block, sliceEndPrefab, SLICE_LINE_FINISH_NAME, "sliceEndPrefab");
    go->transform().SetParent(&block.transform(), false);
    go->transform().localScale = MARKER_LOCAL_SCALE;
    sliceEndGo = go;
    partsMade_ = true;
}

void SlicingLineRenderer::DrawSlicingLine(eng::Vector2 sliceLineStart, eng::Vector2 sliceLineEnd,
                                          SlicingLineType lineType) {
    if (!initialized_) return;
    CreateSliceLineIfNeeded();
    if (!slicelineGo || !sliceStartGo || !sliceEndGo) return;  // the block is gone

    // A line appearing ends its block's idleness (an idle block is not updated).
    if (Hidden()) SliceableBehaviour::ResumeIdle();
    // The Hidden test above has to come before this activation; afterwards the line would already
    // count as showing and the block's idleness would not be ended.
    sliceStartGo->SetActive(true);
    slicelineGo->SetActive(true);
    const bool full = lineType == SlicingLineType::Full;
    // Set on each draw in both directions, so the end marker goes away again when a swipe that had
    // crossed the block draws back inside it.
    sliceEndGo->SetActive(full);
    const eng::Color color = full ? lineColorComplete : lineColorIncomplete;
    sliceStart->color = color;
    sliceline->SetColors(color, color);
    // The line breaks around the block's fraction (a piece's line, inherited from its
    // block, is pointed at the piece's own display here).
    if (!sliceline->gapSource) sliceline->gapSource = gameObject->GetComponentInChildren<FractionRender>();
    InitSliceLinePosition(lineType, sliceLineStart, sliceLineEnd);
}

// Puts the markers on the same two points as the line's ends. The end marker is placed for a
// partial line too, while inactive.
void SlicingLineRenderer::InitSliceLinePosition(SlicingLineType lineType, eng::Vector2 start,
                                                eng::Vector2 end) {
    sliceStartGo->transform().localPosition = {start.x, start.y, 0.0f};
    sliceEndGo->transform().localPosition = {end.x, end.y, 0.0f};
    sliceline->SetPositionCount(2);
    sliceline->SetPosition(0, {start.x, start.y, 0.0f});
    sliceline->SetPosition(1, {end.x, end.y, 0.0f});

    const std::shared_ptr<eng::Material>& material =
        lineType == SlicingLineType::Full ? materialComplete : materialIncomplete;
    // The list is replaced only when its first entry is not the wanted material, which spares the
    // call while the line type stays the same.
    if (sliceline->sharedMaterials.empty() || sliceline->sharedMaterials[0] != material) {
        sliceline->SetMaterials({material});
    }
    // Set on every draw, because the length changes with the finger. A line from (0, 0) to (3, 4)
    // is 5 long and gets 10 repeats across, 1 along the other axis.
    const float n = static_cast<float>(TextureRepeats((end - start).magnitude()));
    material->SetTextureScale("_MainTex", {n, 1.0f});
}

// Looks at each part's own active flag; a part that no longer exists counts as hidden. A fresh
// clone answers true without looking at the children it inherited, so those must have been hidden
// when it was cloned.
bool SlicingLineRenderer::Hidden() const {
    if (!initialized_ || !partsMade_) return true;
    for (const eng::Ref<eng::GameObject>* part : {&slicelineGo, &sliceStartGo, &sliceEndGo}) {
        if (const eng::GameObject* go = part->get(); go && go->activeSelf()) return false;
    }
    return true;
}

// Each reference is tested separately, since any part may not have been made yet or may be gone.
void SlicingLineRenderer::HideLine() {
    if (!initialized_) return;
    if (eng::GameObject* go = slicelineGo.get()) go->SetActive(false);
    if (eng::GameObject* go = sliceStartGo.get()) go->SetActive(false);
    if (eng::GameObject* go = sliceEndGo.get()) go->SetActive(false);
}

}  // namespace game

namespace eng {

// Goes through the fields registered above, so only the two colours can come from level data; the
// block and the templates arrive through Init.
void FieldTraits<game::SlicingLineRenderer>::Read(const nlohmann::json& value, game::SlicingLineRenderer& out,
                                                  ReadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Find<game::SlicingLineRenderer>();
    if (!value.is_object()) {
        ctx.Fail(std::string("expected an object (SlicingLineRenderer), got ") + JsonKindName(value));
    }
    TypeRegistry::ReadFields(*info, &out, value, ctx);
}

}  // namespace eng
