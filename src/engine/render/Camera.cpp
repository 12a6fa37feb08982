/*
 * Picks the main camera and converts points between world space, the normalised viewport and
 * screen pixels. pixelRect gives the visible viewport with y up, and aspect and the screen
 * conversions build on it, while ViewFor makes a snapshot for a given target with y down. The
 * point conversions take position, field of view and roll from ViewFor and do the projection
 * themselves, so a change to one direction needs the inverse change in the other.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace eng {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// A normalised viewport coordinate on screen; one that is not a number shows nothing.
float OnScreen(float f) {
    return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

}  // namespace

Camera* Camera::main() {
    for (GameObject* go : GameObject::AllObjects()) {
        if (!go || !go->activeInHierarchy() || !go->CompareTag("MainCamera")) continue;
        if (Camera* cam = go->GetComponent<Camera>(); cam && cam->enabled()) return cam;
    }
    return nullptr;
}

int Camera::allCamerasCount() {
    int n = 0;
    for (Camera* c : GameObject::FindObjectsOfType<Camera>()) {
        if (c->enabled()) ++n;
    }
    return n;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Clamped to the screen, as a viewport partly off screen only shows its visible part.
    const float x0 = OnScreen(rect.x);
    const float y0 = OnScreen(rect.y);
    // The far edge is clamped by itself, not the width: x = -0.25 with width 1 gives edges 0 and
    // 0.75, so 960 pixels of a 1280 pixel screen. A negative width would put x1 before x0, and the
    // max below turns that into an empty viewport.
    const float x1 = OnScreen(rect.x + rect.width);
    const float y1 = OnScreen(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

CameraView Camera::ViewFor(int targetWidth, int targetHeight) const {
    CameraView v;
    v.position = transform().position();
    v.tanHalfFov = std::tan(0.5f * fieldOfView * kDegToRad);
    const float roll = transform().rotation() * kDegToRad;
    v.cosRoll = std::cos(roll);
    v.sinRoll = std::sin(roll);
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    const float x0 = OnScreen(rect.x);
    const float y0 = OnScreen(rect.y);
    const float x1 = OnScreen(rect.x + rect.width);
    const float y1 = OnScreen(rect.y + rect.height);
    const float tw = static_cast<float>(targetWidth);
    const float th = static_cast<float>(targetHeight);
    v.viewX = x0 * tw;
    v.viewWidth = std::max(x1 - x0, 0.0f) * tw;
    v.viewHeight = std::max(y1 - y0, 0.0f) * th;
    v.viewY = (1.0f - y1) * th;  // SDL rows run down from the top
    v.cullingMask = cullingMask;
    return v;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    // The 1 x 1 target does not matter, as no view rectangle is read here; the proportions come
    // from aspect(). With a 60 degree field of view at depth 10, h is about 5.77, so a point that
    // far above the axis gets y = 1. Behind the camera depth is negative and x and y come out
    // mirrored, so check z first.
    const CameraView v = ViewFor(1, 1);
    const float depth = v.Depth(world);
    const float dx = world.x - v.position.x;
    const float dy = world.y - v.position.y;
    const float x = dx * v.cosRoll + dy * v.sinRoll;
    const float y = -dx * v.sinRoll + dy * v.cosRoll;
    const float h = v.tanHalfFov * depth;
    return {0.5f + 0.5f * x / (h * aspect()), 0.5f + 0.5f * y / h, depth};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const CameraView v = ViewFor(1, 1);
    const float h = v.tanHalfFov * viewport.z;
    const float x = (viewport.x - 0.5f) * 2.0f * h * aspect();
    const float y = (viewport.y - 0.5f) * 2.0f * h;
    return {v.position.x + x * v.cosRoll - y * v.sinRoll, v.position.y + x * v.sinRoll + y * v.cosRoll,
            v.position.z + viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Rect r = pixelRect();
    const Vector3 vp = WorldToViewportPoint(world);
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    // An empty viewport has no width to divide by; its points fall on the view axis.
    const float vx = r.width > 0.0f ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0.0f ? (screen.y - r.y) / r.height : 0.5f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

}  // namespace eng
