/*
 * Builds a block's outline from its shape's corners as child objects made from two templates. Init
 * supplies the block and the templates and has to come first, as ReCreateContourLines does nothing
 * without them. A rebuild first asks StillShows whether this frame's outline still fits; if not,
 * it destroys the old children, makes new ones and records a Snapshot of each for the next such
 * check.
 */
#include "game/shapes/ContourLines.h"

#include <cmath>
#include <utility>

#include "engine/core/Time.h"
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
    // Leaves before anything is destroyed, so an outline already there stays when the block or a
    // template is missing.
    if (!go || contourLinePrefab.empty() || contourLineJunctionPrefab.empty()) return;
    if (StillShows(shape)) return;
    DestroyContourLines();
    const auto& verts = shape.Vertices();
    const std::size_t n = verts.size();
    built.reserve(2 * n);
    // Copies of each template's one built instance: a cut makes 2n of them per piece in
    // one frame, and reading the template's fields again for each was most of the cost.
    for (std::size_t i = 0; i < n; ++i) {
        // Edge i runs from the corner before it to corner i, and edge 0 closes the outline from
        // the last corner. Four corners give four segments and four junctions.
        const eng::Vector2 p = verts[i == 0 ? n - 1 : i - 1];
        const eng::Vector2 q = verts[i];

        eng::GameObject* segment = eng::InstantiateCopy(contourLinePrefab, &go->transform());
        segment->name = CONTOUR_LINE_SEGMENT_NAME;
        segment->transform().localPosition = {0.0f, 0.0f, 0.0f};
        segment->transform().localRotation = 0.0f;
        auto* line = segment->GetComponent<eng::LineRenderer>();
        if (line) {
            const eng::Vector2 d = p - q;
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            // Points from q to p. Corners that nearly coincide get a zero direction instead of a
            // division by almost nothing, and so no inset.
            const eng::Vector2 u = len > 1e-5f ? d / len : eng::Vector2{0.0f, 0.0f};
            // Both ends move inwards: from p = (1, 0) to q = (0, 0) the line runs from x = 0.99 to
            // x = 0.01.
            const eng::Vector2 a = p - u * SEGMENT_END_INSET;
            const eng::Vector2 b = q + u * SEGMENT_END_INSET;
            line->SetPositionCount(2);
            line->SetPosition(0, {a.x, a.y, 0.0f});
            line->SetPosition(1, {b.x, b.y, 0.0f});
            contourLines.emplace_back(line);
        }
        // Taken after the object is fully set up; a later change to its transform or colour would
        // count as a change from outside and force a rebuild.
        built.push_back(Snapshot(*segment, line, nullptr));

        eng::GameObject* junction = eng::InstantiateCopy(contourLineJunctionPrefab, &go->transform());
        junction->name = CONTOUR_LINE_JUNCTION_NAME;
        junction->transform().localPosition = {q.x, q.y, 0.0f};
        junction->transform().localRotation = 0.0f;
        auto* sprite = junction->GetComponent<eng::SpriteRenderer>();
        if (sprite) contourPoints.emplace_back(sprite);
        built.push_back(Snapshot(*junction, nullptr, sprite));
    }
    builtFrom = verts;
    builtLinePath = contourLinePrefab.path;
    builtJunctionPath = contourLineJunctionPrefab.path;
    builtFrame = eng::Time::frameCount();
}

ContourLines::Made ContourLines::Snapshot(eng::GameObject& obj, eng::LineRenderer* line,
                                          eng::SpriteRenderer* sprite) {
    Made made;
    made.object = &obj;
    made.active = obj.activeSelf();
    // Kept apart from the references, which are null both for an object made without a renderer
    // and for one that has lost it since.
    made.hasRenderer = line || sprite;
    if (line) {
        made.line = line;
        made.enabled = line->enabled();
        made.color = line->startColor;
        made.lineEnd = line->endColor;
    } else if (sprite) {
        made.sprite = sprite;
        made.enabled = sprite->enabled();
        made.color = sprite->color;
    }
    const eng::Transform& t = obj.transform();
    made.localPosition = t.localPosition;
    made.localRotation = t.localRotation;
    made.localScale = t.localScale;
    return made;
}

bool ContourLines::Unchanged(const Made& made) {
    const eng::GameObject* obj = made.object.get();
    // Colours, scales and positions are compared exactly, as the values were copied and not
    // computed again.
    if (!obj || obj->activeSelf() != made.active) return false;
    const eng::Transform& t = obj->transform();
    if (t.localPosition != made.localPosition || t.localRotation != made.localRotation ||
        t.localScale != made.localScale)
        return false;
    if (const eng::LineRenderer* line = made.line.get())
        return line->enabled() == made.enabled && line->startColor == made.color &&
               line->endColor == made.lineEnd;
    if (const eng::SpriteRenderer* sprite = made.sprite.get())
        return sprite->enabled() == made.enabled && sprite->color == made.color;
    // A renderer made with it and gone since: rebuild.
    return !made.hasRenderer;
}

bool ContourLines::StillShows(const VertShape& shape) const {
    // Only within the frame that made them: by a later frame a tween or a command may have
    // changed them, and a rebuild gives fresh ones.
    if (builtFrame != eng::Time::frameCount() || builtFrom != shape.Vertices() ||
        builtLinePath != contourLinePrefab.path || builtJunctionPath != contourLineJunctionPrefab.path)
        return false;
    // The block must be alive here, which ReCreateContourLines has checked before calling.
    const eng::GameObject* go = gameObject.get();
    for (const Made& made : built) {
        // Unchanged goes first because it returns false for an object that is gone, so the parent
        // is read from a live one. An object moved under another parent also calls for a rebuild.
        if (!Unchanged(made) || made.object->transform().parent() != &go->transform()) return false;
    }
    return true;
}

void ContourLines::DestroyContourLines() {
    eng::GameObject* go = gameObject.get();
    if (!go) return;
    // Goes by name and not by the built list, which does not hold outline children that a copied
    // block brought along.
    for (eng::Transform* child : go->transform().children()) {
        const std::string& name = child->gameObject().name;
        // Deferred to the frame's end; destroying one twice (two rebuilds in a frame) is harmless.
        if (name == CONTOUR_LINE_SEGMENT_NAME || name == CONTOUR_LINE_JUNCTION_NAME) {
            eng::Object::Destroy(&child->gameObject());
        }
    }
    // Lines() and Points() are empty from here on, although the objects last until the frame's
    // end.
    contourLines.clear();
    contourPoints.clear();
    built.clear();
    builtFrom.clear();
    // Keeps StillShows from accepting the cleared record as a current outline, even for a shape
    // without corners, whose empty list would equal builtFrom.
    builtFrame = -1;
}

}  // namespace game
