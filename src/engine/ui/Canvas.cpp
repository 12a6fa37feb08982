/*
 * Turns a hierarchy of UI objects into draw-list entries seen through one camera. A root canvas in
 * screen space first fits its own transform and size to the camera's viewport. The rectangles
 * below it are laid out next, and only then are its graphics gathered in hierarchy order and
 * emitted with a shared layer, order and depth. A canvas nested under an enabled one emits nothing
 * itself, since the root's walk picks up its graphics. `ScreenToPlane` goes the other way, from a
 * screen point back to the canvas, with the same camera.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {

void LayoutChildren(const Transform& parent) {
    for (Transform* child : parent.children()) {
        GameObject& go = child->gameObject();
        if (!go.activeSelf()) continue;
        // Runs before the recursion, so a parent's rectangle is laid out ahead of its children's.
        // An object without a rectangle is passed through, and its children still get theirs.
        if (auto* rt = go.GetComponent<RectTransform>()) rt->ApplyLayout();
        LayoutChildren(*child);
    }
}

}  // namespace

// One lookup of the rectangle per object, whatever the number of graphics on it; an object
// without one has nothing to draw or hit.
void Canvas::CollectGraphics(const GameObject& go, std::vector<Graphic*>& out) {
    if (auto* rt = go.GetComponent<RectTransform>()) {
        for (Graphic* g : go.GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            // Fills the graphic's cached reference, so its `rectTransform()` answers without
            // scanning the components again.
            g->rect_ = rt;
            out.push_back(g);
        }
    }
    for (Transform* child : go.transform().children()) {
        GameObject& c = child->gameObject();
        if (!c.activeInHierarchy()) continue;
        if (const auto* nested = c.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        CollectGraphics(c, out);
    }
}

Canvas::Canvas() {
    sortingLayer.value = "UILayer";
}

void Canvas::Awake() {
    // The UI system lays canvases out and routes the pointer to their buttons.
    if (Runtime* rt = Runtime::TryCurrent()) UISystem::Of(*rt);
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    // Sizes are right from the first Start on, not only after the first frame's layout.
    if (isRootCanvas()) UpdateLayout();
}

// The UI system keeps the enabled canvases; it finds them through these, never by a search.
void Canvas::OnEnable() {
    if (Runtime* rt = Runtime::TryCurrent()) UISystem::Of(*rt).AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (UISystem* ui = UISystem::TryCurrent()) ui->RemoveCanvas(*this);
}

void Canvas::Start() {
    if (isRootCanvas()) UpdateLayout();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        // A disabled canvas above does not count, and the walk goes on past it to look for an
        // enabled one.
        if (const auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

Camera* Canvas::camera() const {
    if (renderMode != RenderMode::ScreenSpaceOverlay && worldCamera) return worldCamera.get();
    return Camera::main();
}

float Canvas::scaleFactor() const {
    const auto* scaler = gameObject().GetComponent<CanvasScaler>();
    if (!scaler) return 1.0f;
    const Camera* cam = camera();
    const Rect px =
        cam ? cam->pixelRect()
            : Rect{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return scaler->ScaleFactorFor({px.width, px.height});
}

void Canvas::UpdateLayout() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (renderMode != RenderMode::WorldSpace && isRootCanvas() && rt) {
        const Camera* cam = camera();
        const Rect px =
            cam ? cam->pixelRect()
                : Rect{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        const float scale = scaleFactor();
        rt->sizeDriven_ = true;
        // Canvas units, not pixels: a 1600x900 viewport at scale 2 gives a size of 800x450.
        rt->drivenSize_ = {px.width / scale, px.height / scale};
        if (cam && px.width > 0.0f && px.height > 0.0f) {
            // The plane must lie beyond the near clip plane or `Emit` drops the canvas. For an
            // overlay, a near plane of 0.3 leaves the distance at 1, while one of 0.8 pushes it
            // out to 1.6.
            const float distance = renderMode == RenderMode::ScreenSpaceCamera
                                       ? std::max(planeDistance, cam->nearClipPlane * 1.01f)
                                       : std::max(OVERLAY_DISTANCE, cam->nearClipPlane * 2.0f);
            // The transform's position is the pivot point, so the pivot's place in the viewport is
            // what gets projected: pivot.x 0.5 over 1600 pixels starting at 0 gives 800.
            const float sx = px.x + rt->pivot.x * px.width;
            const float sy = px.y + rt->pivot.y * px.height;
            const Vector3 origin = cam->ScreenToWorldPoint({sx, sy, distance});
            // Measured by projecting a point one pixel higher, so no formula for the camera's
            // projection is needed here.
            const float unitsPerPixel =
                (cam->ScreenToWorldPoint({sx, sy + 1.0f, distance}) - origin).magnitude();
            Transform& t = transform();
            t.SetPosition(origin);
            t.SetRotation(cam->transform().rotation());
            const Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::one();
            // World size of one canvas unit. With 0.01 world units per pixel and scale 2, k is
            // 0.02; under a parent scaled by 2 the local scale becomes 0.01, so the parent's scale
            // cancels out. A parent scale of zero is left out of the division.
            const float k = unitsPerPixel * scale;
            t.localScale = {parentScale.x != 0.0f ? k / parentScale.x : k,
                            parentScale.y != 0.0f ? k / parentScale.y : k, 1.0f};
        }
    } else if (rt) {
        rt->sizeDriven_ = false;
    }
    LayoutChildren(transform());
}

std::vector<Graphic*> Canvas::graphics() const {
    std::vector<Graphic*> out;
    if (gameObject().activeInHierarchy()) CollectGraphics(gameObject(), out);
    return out;
}

bool Canvas::ScreenToPlane(Vector2 screen, Vector3& world) const {
    const Camera* cam = camera();
    if (!cam) return false;
    if (renderMode != RenderMode::WorldSpace && !cam->pixelRect().Contains(screen)) return false;
    const float depth = cam->WorldToScreenPoint(transform().position()).z;
    // Written as a negation so that NaN is rejected too, along with an origin at or behind the
    // camera.
    if (!(depth > 0.0f)) return false;
    world = cam->ScreenToWorldPoint({screen.x, screen.y, depth});
    return true;
}

Bounds Canvas::bounds() const {
    const auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return Renderer::bounds();
    Vector3 c[4];
    rt->GetWorldCorners(c);
    Vector3 lo = c[0], hi = c[0];
    for (const Vector3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return Bounds::FromMinMax(lo, hi);
}

void Canvas::Emit(DrawList& list, const CameraView& view) {
    if (!isRootCanvas()) return;  // drawn by the canvas above
    if (renderMode != RenderMode::WorldSpace) {
        // A screen-space canvas belongs to its camera's picture only (not to a second
        // camera drawing the same frame, such as one for letterbox bars).
        const Camera* cam = camera();
        if (!cam) return;
        const Rect px = cam->pixelRect();
        const Vector3 d = cam->transform().position() - view.position;
        // Matches the view to the camera by position and viewport size, with half a pixel of slack
        // for rounding.
        if (d.sqrMagnitude() > 1e-8f || std::fabs(px.width - view.viewWidth) > 0.5f ||
            std::fabs(px.height - view.viewHeight) > 0.5f)
            return;
    }
    UpdateLayout();
    // Taken after `UpdateLayout`, which may just have moved the canvas; an earlier depth would
    // belong to the previous placement.
    const UiDrawContext at{sortingLayerID(), sortingOrder, view.Depth(transform().position())};
    if (at.depth < view.nearClip || at.depth > view.farClip) return;
    for (Graphic* g : graphics()) {
        list.SetOwner(g);
        g->EmitGraphic(list, view, at);
    }
    list.SetOwner(this);
}

}  // namespace eng
