/*
 * Turns anchors, pivot and sizeDelta into a rectangle and writes the matching local position to
 * the Transform. Sizes are worked out on demand by recursing up the parents, while positions are
 * only as fresh as the last ApplyLayout, so lay out parents before reading a child's world
 * corners.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    if (!parent) return nullptr;
    // A parent without a RectTransform is searched again on each call, so one added later is
    // found.
    if (parent != parentSeen_ || !parentRect_) {
        parentSeen_ = parent;
        parentRect_ = parent->gameObject().GetComponent<RectTransform>();
    }
    return parentRect_.get();
}

Vector2 RectTransform::size() const {
    if (sizeDriven_) return drivenSize_;
    const RectTransform* parent = parentRect();
    if (!parent) return sizeDelta;
    const Vector2 p = parent->size();
    // In a parent 200 wide, anchors 0.25 to 0.75 with a sizeDelta of 10 give 200 * 0.5 + 10 = 110.
    return {p.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, p.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.x, r.y, 0.0f});
    corners[1] = t.TransformPoint({r.x, r.y + r.height, 0.0f});
    corners[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    corners[3] = t.TransformPoint({r.x + r.width, r.y, 0.0f});
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    const Vector3 local = transform().InverseTransformPoint(world);
    return rect().Contains({local.x, local.y});
}

void RectTransform::ApplyLayout() {
    if (sizeDriven_) return;  // the canvas places itself
    const RectTransform* parent = parentRect();
    if (!parent) return;  // a free-standing rectangle keeps its Transform
    Transform& t = transform();
    // The first layout has no earlier position to compare with. Later, a Transform moved from 10
    // to 15 adds 5 to anchoredPosition.
    if (placed_) {
        // Someone moved the Transform since the last layout (a tween, game code): keep it.
        anchoredPosition.x += t.localPosition.x - lastLocal_.x;
        anchoredPosition.y += t.localPosition.y - lastLocal_.y;
    }
    const Rect pr = parent->rect();
    // With a parent from -100 to 100, anchors 0 to 0.5 and pivot 0.5 give -100 + 200 * 0.25 = -50.
    const Vector2 reference{pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                            pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    t.localPosition.x = reference.x + anchoredPosition.x;
    t.localPosition.y = reference.y + anchoredPosition.y;
    lastLocal_ = {t.localPosition.x, t.localPosition.y};
    placed_ = true;
}

}  // namespace eng
