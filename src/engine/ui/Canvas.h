#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace eng {

class Camera;
class GameObject;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI: it draws every Graphic below it, in hierarchy order (later siblings on
// top), as one renderer on its sorting layer ("UILayer" unless set). Screen-space canvases
// are drawn through a camera: ScreenSpaceCamera through `worldCamera` (the main camera when
// unset) at `planeDistance` in front of it, ScreenSpaceOverlay through the main camera just
// beyond its near plane. Each frame such a canvas covers that camera's viewport: its
// object is moved and scaled so one canvas unit is `scaleFactor()` screen pixels, and its
// RectTransform takes the viewport's size in canvas units. A WorldSpace canvas stays where
// its Transform puts it, sized by its RectTransform's sizeDelta (world units times scale).
// A canvas below another canvas is part of it (drawn in its order); disabling it hides
// its part. A screen-space canvas is drawn by its own camera only.
class Canvas : public Renderer {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;

    Canvas();

    // Adds a RectTransform when the object has none, and lays the canvas out.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // No enabled canvas above it.
    bool isRootCanvas() const;
    // The camera it is drawn and hit-tested through; null without one.
    Camera* camera() const;
    // Screen pixels per canvas unit (from a CanvasScaler on the same object, else 1).
    float scaleFactor() const;

    // Places a screen-space canvas over its camera's viewport and lays out every
    // RectTransform below it.
    void UpdateLayout();
    // Enabled graphics on active objects below it that have a RectTransform (the others
    // are neither drawn nor hit), in drawing order.
    std::vector<Graphic*> graphics() const;
    // Where the screen point meets the canvas's plane; false when the point is outside the
    // camera's viewport or there is no camera.
    bool ScreenToPlane(Vector2 screen, Vector3& world) const;

    Bounds bounds() const override;
    void Emit(DrawList& list, const CameraView& view) override;

    static constexpr float OVERLAY_DISTANCE = 1.0f;  // world units in front of the camera

  private:
    static void CollectGraphics(const GameObject& go, std::vector<Graphic*>& out);
};

}  // namespace eng
