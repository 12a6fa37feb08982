#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace eng {
class Camera;
class Material;
}  // namespace eng

namespace game {

// On the main camera of each scene: frames a fixed amount of the world whatever the screen's
// pixel size, lifts the view on screens narrower than 3:2, zooms, slides the view by an
// offset on request, and paints the backdrop of the current level's world.
//
// Levels are laid out for landscape screens from 4:3 to 1.8:1. From 3:2 to 1.8:1 the view is
// 1152/38 (about 30.3) world units across, from 4:3 to 3:2 it is 960/38 (about 25.3); outside
// the supported ratios it keeps the height of the nearest supported screen (the aspect-ratio
// enforcer on the same camera puts bars where the picture ends). On a 4:3 screen the view sits
// MAX_CAMERA_YOFFSET higher than on a 3:2 one, the lift falling linearly to 0 at 3:2.
//
// A resized window is framed again: the field of view follows the new size, and the camera
// moves by the change of the lift, so an offset it was slid to, or a zoomed-out position,
// stays where it was relative to the framing.
class CameraBehaviour : public eng::Behaviour {
  public:
    // z of the camera whenever it is placed.
    static constexpr float CAMERA_FIXED_Z = -10.0f;
    // The largest vertical lift of the view, world units.
    static constexpr float MAX_CAMERA_YOFFSET = 1.0f;
    // The zooms a file or SetZoom may ask for (2 shows half as much, 0.5 twice as much).
    static constexpr float MIN_ZOOM = 0.01f;
    static constexpr float MAX_ZOOM = 100.0f;

    // Backdrop per world, by the package's index in the catalogue.
    std::vector<std::shared_ptr<eng::Material>> backgroundsPerPackage;
    // Use idxForcedBackgroundToUse instead of the current world's.
    bool forceBackground = false;
    int idxForcedBackgroundToUse = 0;
    // The zoom used when zoomedOut.
    float zoomedOutLevel = 0.5f;
    // Where the camera goes when zoomed out; (0, 0) means the built-in place.
    eng::Vector2 cameraPositionOffsetWhenZoomedOut{0.0f, 0.0f};
    bool zoomedOut = false;
    // The zoom factor; a file may set it (default 1).
    float zoom = 1.0f;

    float Zoom() const { return zoom; }
    // Re-frames at `zoom`, keeping the camera where it is (also what a zoom tween calls each
    // step). A zoom that is not a number from MIN_ZOOM to MAX_ZOOM is refused with a warning.
    void SetZoom(float newZoom);
    // The current lift of the view, world units.
    float YOffset() const { return yOffset; }
    bool movingTowardOffset() const { return moving; }

    // SetupSkybox, then UpdateCameraPosition.
    void SetupCamera(bool preservePosition);
    // Field of view (and, unless `preservePosition`, the camera's place) for the screen's size
    // and the zoom; cancels a slide unless `preservePosition`. Without a main camera only the
    // lift is worked out.
    void UpdateCameraPosition(bool preservePosition);
    // The main camera's backdrop: the forced index, else the current level's package index
    // (0 without level navigation). An index outside the list is logged as "Missing skybox for
    // package # <index>" and the nearest end of the list is used; with an empty list the
    // camera keeps its clear colour.
    void SetupSkybox();
    // Slides the camera by `offset` over `durationInSec` seconds of game time, easing in and
    // out. A duration of 0 or less puts it there on the next frame. A value that is not a
    // number is refused with a warning.
    void MoveCameraToOffset(eng::Vector2 offset, float durationInSec);

    // The distance at which a view of the main camera's field of view is `frustumHeight` world
    // units tall; 0 without a main camera.
    static float CameraDistanceFromFrustumHeight(float frustumHeight);
    // The vertical field of view, degrees, that shows `height` world units at `distance`.
    static float FOVForHeightAndDistance(float height, float distance);

    // How a screen of `width` x `height` pixels (both at least 1) is framed at zoom 1.
    struct Framing {
        float pixelsPerUnit = 0.0f;
        float yOffset = 0.0f;
    };
    static Framing FramingFor(int width, int height);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnScreenSizeChanged();
    void Place(eng::Camera& camera, eng::Vector3 position);

    float yOffset = 0.0f;
    // The lift the camera's position was last placed with.
    float placedYOffset = 0.0f;
    bool moving = false;
    eng::Vector3 initialPosition;
    eng::Vector3 finalPositionWithOffset;
    float moveCameraToOffsetElapsed = 0.0f;
    float totalMoveCameraToOffsetDurationInSec = 1.0f;
    int sizeSubscription = 0;
};

}  // namespace game
