#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/CameraView.h"
#include "engine/render/Rect.h"

namespace eng {

class Material;

enum class CameraClearFlags { Skybox, SolidColor, Nothing };

// A perspective camera looking along +z from its object's position (the game keeps it at
// z = -10), with a vertical field of view in degrees. `rect` is the viewport in normalised
// screen units. Screen points are target pixels from the lower-left corner, y up; their z
// is the distance in front of the camera along its view axis.
class Camera : public Behaviour {
  public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Drawn over the whole viewport when clearFlags is Skybox: its texture stretched, tinted
    // by its colour (its colour alone without a texture).
    std::shared_ptr<Material> skybox;
    // Cameras draw in rising depth order, later ones over earlier ones.
    float depth = 0.0f;
    // Bit i set: objects on layer i are drawn.
    int cullingMask = -1;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    static int allCamerasCount();

    // The viewport in target pixels (x, y from the lower-left corner).
    Rect pixelRect() const;
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToWorldPoint(float x, float y, float depth) const {
        return ScreenToWorldPoint({x, y, depth});
    }
    // Normalised viewport coordinates (0..1 over the viewport).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // This frame's projection onto a target of `targetWidth` x `targetHeight` pixels.
    CameraView ViewFor(int targetWidth, int targetHeight) const;
};

}  // namespace eng
