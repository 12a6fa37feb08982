#include "game/shapes/ContourLines.h"

#include <cmath>
#include <utility>

#include "engine/scene/Instantiate.h"

namespace game {

void ContourLines::Init(eng::GameObject* gameObject_, eng::TemplateAsset contourLinePrefab_,
                        eng::TemplateAsset contourLineJunctionPrefab_) {
    gameObject = gameObject_;
    contourLinePrefab = std::move(contourLinePrefab_);
    contourLineJunctionPrefab = std::move(contourLineJunctionPrefab_);
}

void ContourLines::ReCreateContourLines(const VertShape& shape) {
    eng::GameObject* go = gameObject.get();
    if (!go || contourLinePrefab.empty() || contourLineJunctionPrefab.empty()) return;
    DestroyContourLines();
    const auto& verts = shape.Vertices();
    const std::size_t n = verts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const eng::Vector2 p = verts[i == 0 ? n - 1 : i - 1];
        const eng::Vector2 q = verts[i];

        eng::GameObject* segment = eng::Instantiate(contourLinePrefab, &go->transform());
        segment->name = CONTOUR_LINE_SEGMENT_NAME;
        segment->transform().localPosition = {0.0f, 0.0f, 0.0f};
        segment->transform().localRotation = 0.0f;
        if (auto* line = segment->GetComponent<eng::LineRenderer>()) {
            const eng::Vector2 d = p - q;
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            const eng::Vector2 u = len > 1e-5f ? d / len : eng::Vector2{0.0f, 0.0f};
            const eng::Vector2 a = p - u * SEGMENT_END_INSET;
            const eng::Vector2 b = q + u * SEGMENT_END_INSET;
            line->SetPositionCount(2);
            line->SetPosition(0, {a.x, a.y, 0.0f});
            line->SetPosition(1, {b.x, b.y, 0.0f});
            contourLines.emplace_back(line);
        }

        eng::GameObject* junction = eng::Instantiate(contourLineJunctionPrefab, &go->transform());
        junction->name = CONTOUR_LINE_JUNCTION_NAME;
        junction->transform().localPosition = {q.x, q.y, 0.0f};
        junction->transform().localRotation = 0.0f;
        if (auto* sprite = junction->GetComponent<eng::SpriteRenderer>()) contourPoints.emplace_back(sprite);
    }
}

void ContourLines::DestroyContourLines() {
    eng::GameObject* go = gameObject.get();
    if (!go) return;
    for (eng::Transform* child : go->transform().children()) {
        const std::string& name = child->gameObject().name;
        // Deferred to the frame's end; destroying one twice (two rebuilds in a frame) is harmless.
        if (name == CONTOUR_LINE_SEGMENT_NAME || name == CONTOUR_LINE_JUNCTION_NAME) {
            eng::Object::Destroy(&child->gameObject());
        }
    }
    contourLines.clear();
    contourPoints.clear();
}

}  // namespace game
