#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Rect.h"

namespace eng {

// A UI element's rectangle, laid out inside its parent's rectangle. Units are canvas
// units (screen pixels divided by the canvas's scale factor).
// `anchorMin`/`anchorMax` are fractions of the parent's rectangle (0..1 from its lower-left
// corner); equal anchors pin a point, unequal ones stretch. The element's size is the
// anchors' span plus `sizeDelta`; its `pivot` (0..1 of its own rectangle) sits at the
// anchors' reference point plus `anchoredPosition`.
// The object's Transform stays the world truth (rotation and scale apply as usual, and a
// move tween on the Transform moves the element): the UI layout writes the Transform's
// local position from the anchors, and a change made to that position between two layouts
// is kept by folding it into `anchoredPosition`.
class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // The size in canvas units, from the parent's current size.
    Vector2 size() const;
    // The rectangle in the element's own space: its pivot at (0, 0).
    Rect rect() const;
    // The parent object's RectTransform, or null (an element under a plain object is not
    // laid out: it keeps its Transform and its own sizeDelta).
    RectTransform* parentRect() const;
    // World corners: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // A world point (on the element's plane) inside the rectangle, edges included.
    bool ContainsWorldPoint(Vector3 world) const;

    // Writes the Transform's local position from the anchors (see above). The UI system
    // calls it for every element before pointer handling and before drawing; call it after
    // changing anchors to read world positions in the same frame.
    void ApplyLayout();

  private:
    friend class Canvas;
    // A root canvas sets its own size from the screen.
    bool sizeDriven_ = false;
    Vector2 drivenSize_;
    bool placed_ = false;
    Vector2 lastLocal_;
    // The parent's RectTransform as last found, for as long as the parent stays the same.
    mutable const Transform* parentSeen_ = nullptr;
    mutable Ref<RectTransform> parentRect_;
};

}  // namespace eng
