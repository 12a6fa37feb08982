#include "game/services/CameraBehaviour.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "game/common/ILevelManager.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/services/AspectRatioEnforcer.h"
#include "game/services/TransitionHelper.h"

namespace game {

ICEFALL_REFLECT(CameraBehaviour, eng::Behaviour) {
    type.Field("backgroundsPerPackage", &CameraBehaviour::backgroundsPerPackage)
        .Field("forceBackground", &CameraBehaviour::forceBackground)
        .Field("idxForcedBackgroundToUse", &CameraBehaviour::idxForcedBackgroundToUse)
        .Field("zoomedOutLevel", &CameraBehaviour::zoomedOutLevel)
        .Range(CameraBehaviour::MIN_ZOOM, CameraBehaviour::MAX_ZOOM)
        .Field("cameraPositionOffsetWhenZoomedOut", &CameraBehaviour::cameraPositionOffsetWhenZoomedOut)
        .Field("zoomedOut", &CameraBehaviour::zoomedOut)
        .Field("zoom", &CameraBehaviour::zoom)
        .Range(CameraBehaviour::MIN_ZOOM, CameraBehaviour::MAX_ZOOM);
}

namespace {

constexpr double RAD_TO_DEG = 180.0 / std::numbers::pi;

// The design of the levels: 38 pixels a world unit on a 1152-pixel-wide screen of 3:2 or
// wider, and on a 960-pixel-wide one narrower than that.
constexpr float PIXELS_PER_UNIT_AT_DESIGN = 38.0f;
constexpr float WIDE_DESIGN_WIDTH = 1152.0f;
constexpr float NARROW_DESIGN_WIDTH = 960.0f;
// The built-in zoomed-out place: the design's 480 x 320 pixel half-extents.
constexpr eng::Vector2 ZOOMED_OUT_POSITION{480.0f / 38.0f, -320.0f / 38.0f};

// Squared distances below this are the same point.
constexpr float SAME_POINT = 0.0000000001f;

bool Finite(eng::Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

CameraBehaviour::Framing CameraBehaviour::FramingFor(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float r = w / h;
    Framing f;
    if (r < AspectRatioEnforcer::MIN_ASPECT_RATIO) {
        f.pixelsPerUnit =
            h * AspectRatioEnforcer::MIN_ASPECT_RATIO * PIXELS_PER_UNIT_AT_DESIGN / NARROW_DESIGN_WIDTH;
        f.yOffset = MAX_CAMERA_YOFFSET;
    } else if (r > AspectRatioEnforcer::MAX_ASPECT_RATIO) {
        f.pixelsPerUnit =
            h * AspectRatioEnforcer::MAX_ASPECT_RATIO * PIXELS_PER_UNIT_AT_DESIGN / WIDE_DESIGN_WIDTH;
        f.yOffset = 0.0f;
    } else {
        const bool wide = r >= AspectRatioEnforcer::IPHONE_4_RATIO;
        f.pixelsPerUnit = w * PIXELS_PER_UNIT_AT_DESIGN / (wide ? WIDE_DESIGN_WIDTH : NARROW_DESIGN_WIDTH);
        // 1 at 4:3 falling linearly to 0 at 3:2.
        f.yOffset =
            wide ? 0.0f : (r - AspectRatioEnforcer::MIN_ASPECT_RATIO) / (-1.0f / 6.0f) + MAX_CAMERA_YOFFSET;
        f.yOffset = std::clamp(f.yOffset, 0.0f, MAX_CAMERA_YOFFSET);
    }
    return f;
}

float CameraBehaviour::FOVForHeightAndDistance(float height, float distance) {
    return static_cast<float>(2.0 * std::atan(static_cast<double>(height) * 0.5 / distance) * RAD_TO_DEG);
}

float CameraBehaviour::CameraDistanceFromFrustumHeight(float frustumHeight) {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return 0.0f;
    const double halfFov = static_cast<double>(camera->fieldOfView) * 0.5 / RAD_TO_DEG;
    return static_cast<float>(static_cast<double>(frustumHeight) * 0.5 / std::tan(halfFov));
}

void CameraBehaviour::Start() {
    SetupCamera(false);
    sizeSubscription = eng::Screen::SubscribeSizeChanged([self = eng::Ref<CameraBehaviour>(this)] {
        if (CameraBehaviour* live = self.get()) live->OnScreenSizeChanged();
    });
}

void CameraBehaviour::OnDestroy() {
    if (sizeSubscription != 0) eng::Screen::UnsubscribeSizeChanged(sizeSubscription);
    sizeSubscription = 0;
}

void CameraBehaviour::SetZoom(float newZoom) {
    if (!(newZoom >= MIN_ZOOM && newZoom <= MAX_ZOOM)) {
        eng::Log::Warning("CameraBehaviour on '" + gameObject().name + "': zoom " + std::to_string(newZoom) +
                          " ignored, it must be from " + std::to_string(MIN_ZOOM) + " to " +
                          std::to_string(MAX_ZOOM));
        return;
    }
    zoom = newZoom;
    SetupCamera(true);
}

void CameraBehaviour::SetupCamera(bool preservePosition) {
    SetupSkybox();
    UpdateCameraPosition(preservePosition);
}

void CameraBehaviour::SetupSkybox() {
    int index = 0;
    if (forceBackground) {
        index = idxForcedBackgroundToUse;
    } else if (const ILevelNavigationManager* navigation = ILevelNavigationManager::Instance()) {
        const LevelNavInfo* current = navigation->CurrentLevel();
        const ILevelManager* catalogue = ILevelManager::Instance();
        // The catalogue logs a package it does not hold and gives -1.
        if (current && catalogue) index = catalogue->GetPackageIndex(current->PackageInfo().ID);
    }
    const int count = static_cast<int>(backgroundsPerPackage.size());
    if (index < 0 || index >= count) {
        eng::Log::Error("Missing skybox for package # " + std::to_string(index));
        // A world without its own backdrop shows the nearest one there is.
        index = std::clamp(index, 0, std::max(count - 1, 0));
    }
    eng::Camera* camera = eng::Camera::main();
    if (!camera || count == 0 || !backgroundsPerPackage[static_cast<std::size_t>(index)]) return;
    camera->skybox = backgroundsPerPackage[static_cast<std::size_t>(index)];
    camera->clearFlags = eng::CameraClearFlags::Skybox;
}

void CameraBehaviour::UpdateCameraPosition(bool preservePosition) {
    const int width = eng::Screen::width();
    const int height = eng::Screen::height();
    // A screen of no pixels (a minimised window) keeps the framing it had.
    if (width < 1 || height < 1) return;
    const Framing framing = FramingFor(width, height);
    yOffset = framing.yOffset;

    eng::Camera* camera = eng::Camera::main();
    if (!camera) return;

    if (zoomedOut) zoom = zoomedOutLevel;
    if (!preservePosition) {
        eng::Vector2 at{0.0f, yOffset};
        if (zoomedOut) {
            const eng::Vector2 offset = cameraPositionOffsetWhenZoomedOut;
            at = offset.x * offset.x + offset.y * offset.y < SAME_POINT
                     ? eng::Vector2{ZOOMED_OUT_POSITION.x, yOffset + ZOOMED_OUT_POSITION.y}
                     : eng::Vector2{offset.x, offset.y + yOffset};
        }
        Place(*camera, {at.x, at.y, CAMERA_FIXED_Z});
        placedYOffset = yOffset;
    }

    // The camera is at CAMERA_FIXED_Z once placed; one kept where a scene put it behind the
    // plane of the world (or on it) is measured as if it were placed.
    float distance = -camera->transform().position().z;
    if (!(distance > 0.0f) || !std::isfinite(distance)) distance = -CAMERA_FIXED_Z;
    const float viewHeight = static_cast<float>(height) / framing.pixelsPerUnit / zoom;
    camera->fieldOfView = FOVForHeightAndDistance(viewHeight, distance);

    if (!preservePosition) moving = false;
}

void CameraBehaviour::MoveCameraToOffset(eng::Vector2 offset, float durationInSec) {
    if (!Finite(offset) || std::isnan(durationInSec)) {
        eng::Log::Warning("CameraBehaviour on '" + gameObject().name +
                          "': a slide by an offset or over a time that is not a number is ignored");
        return;
    }
    eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        eng::Log::Warning("CameraBehaviour on '" + gameObject().name + "': no main camera to slide");
        return;
    }
    initialPosition = camera->transform().position();
    finalPositionWithOffset = initialPosition + eng::Vector3{offset.x, offset.y, 0.0f};
    moveCameraToOffsetElapsed = 0.0f;
    totalMoveCameraToOffsetDurationInSec = durationInSec;
    moving = true;
}

void CameraBehaviour::Update() {
    if (!moving) return;
    eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        moving = false;
        return;
    }
    const eng::Vector3 at = camera->transform().position();
    if ((at - finalPositionWithOffset).sqrMagnitude() < SAME_POINT) {
        moving = false;
        return;
    }
    moveCameraToOffsetElapsed += eng::Time::deltaTime();
    // A slide of no time (or one asked for while the game is paused, when no time passes)
    // ends on its target rather than on 0 / 0.
    const float duration = totalMoveCameraToOffsetDurationInSec;
    const float t = duration > 0.0f ? moveCameraToOffsetElapsed / duration : 1.0f;
    if (!(t < 1.0f)) {
        Place(*camera, finalPositionWithOffset);
        moving = false;
        return;
    }
    Place(*camera,
          TransitionHelper::Step(initialPosition, finalPositionWithOffset, t, TransitionType::Smooth));
}

void CameraBehaviour::OnScreenSizeChanged() {
    UpdateCameraPosition(true);
    eng::Camera* camera = eng::Camera::main();
    const float shift = yOffset - placedYOffset;
    if (!camera || shift == 0.0f) return;
    // The view keeps its place relative to the new framing: a slid or zoomed-out view stays
    // slid or zoomed out, and a slide under way ends where it would have from here.
    const eng::Vector3 by{0.0f, shift, 0.0f};
    Place(*camera, camera->transform().position() + by);
    initialPosition += by;
    finalPositionWithOffset += by;
    placedYOffset = yOffset;
}

void CameraBehaviour::Place(eng::Camera& camera, eng::Vector3 position) {
    camera.transform().SetPosition(position);
}

}  // namespace game
