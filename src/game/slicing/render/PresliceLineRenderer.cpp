#include "game/slicing/render/PresliceLineRenderer.h"

#include <string>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/common/DataError.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/fractions/FractionRender.h"

namespace game {

void PresliceLineRenderer::Init(const std::vector<SerializableLine>* preSlicingLines_,
                                eng::TemplateAsset preSliceLinePrefab_) {
    preSlicingLines = preSlicingLines_;
    preSliceLinePrefab = std::move(preSliceLinePrefab_);
}

void PresliceLineRenderer::ReGenerate(eng::GameObject* parent) {
    if (!parent || !parent->IsAlive()) return;

    // Copied first: detaching changes the parent's list of children.
    const std::vector<eng::Transform*> children = parent->transform().children();
    for (eng::Transform* child : children) {
        eng::GameObject& go = child->gameObject();
        if (go.name.find(PRESLICE_LINE_NAME) == std::string::npos) continue;
        // The engine destroys at the end of the frame; until then the old line would still
        // be drawn and found here again (two fits in one frame would double the lines).
        go.SetActive(false);
        child->SetParent(nullptr, true);
        eng::Object::Destroy(&go);
    }
    preSlicingLineRenderers_.clear();

    if (!preSlicingLines) return;
    for (const SerializableLine& line : *preSlicingLines) {
        GenerateOneLine(*parent, line);
    }
}

eng::GameObject* PresliceLineRenderer::GenerateOneLine(eng::GameObject& parent,
                                                       const SerializableLine& line) {
    if (preSliceLinePrefab.empty()) {
        throw DataError("Block '" + parent.name +
                            "' has pre-slicing lines but no template to draw them (preSliceLinePrefab)",
                        "", "GameObject '" + parent.name + "'", "preSliceLinePrefab");
    }
    eng::GameObject* go = eng::Instantiate(preSliceLinePrefab, &parent.transform());
    go->name = PRESLICE_LINE_NAME;
    auto* renderer = go->GetComponent<eng::LineRenderer>();
    if (!renderer) {
        eng::Object::DestroyImmediate(go);
        const std::string file = "templates/" + preSliceLinePrefab.path + ".json";
        throw DataError("Pre-slicing line template " + file + ": LineRenderer is missing", file, "",
                        "LineRenderer");
    }
    go->transform().localPosition = eng::Vector3::zero();
    go->transform().SetRotation(parent.transform().rotation());
    // The points are in the block's frame, whatever the template says.
    renderer->useWorldSpace = false;
    renderer->SetPositionCount(2);
    renderer->SetPosition(0, {line.start.x, line.start.y, 0.0f});
    renderer->SetPosition(1, {line.end.x, line.end.y, 0.0f});
    // The guide line breaks around the block's fraction: a line is drawn beneath the digits
    // and would show through their holes and between them ("8/16" read as "1:6").
    // The block is the nearest object up from the polygon that carries the fraction.
    for (eng::Transform* at = &parent.transform(); at; at = at->parent()) {
        if (at->gameObject().GetComponent<FractionBehaviours>()) {
            renderer->gapSource = at->gameObject().GetComponentInChildren<FractionRender>();
            break;
        }
    }
    preSlicingLineRenderers_.emplace_back(go);
    return go;
}

}  // namespace game
