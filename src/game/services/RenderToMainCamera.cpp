/*
 * Draws the object's canvas through the main camera and fits its scaler to the window's ratio.
 * ComputeWindowVariables turns the screen size into the ratio and a blended resolution, and Update
 * hands these to the scaler each frame. Start computes them once; after that the enforcer's resize
 * callback refreshes them, or Update does when there is no enforcer. Canvas, scaler and enforcer
 * are held as handles and tested before use.
 */
#include "game/services/RenderToMainCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/services/AspectRatioEnforcer.h"

namespace game {

ICEFALL_REFLECT(RenderToMainCamera, eng::Behaviour) {
    type.Field("keepOriginalReferenceResolution", &RenderToMainCamera::keepOriginalReferenceResolution)
        .Field("isHatsMenu", &RenderToMainCamera::isHatsMenu);
}

namespace {

// From 1.8:1 (0) to a little under 4:3 (1).
constexpr float PROGRESS_SPAN = -0.46666658f;
// Wider than 1.8:1, the match moves to the height over 1.2 more of ratio, to 0.75 at most.
constexpr float WIDE_MATCH_SPAN = 1.2f;
constexpr float WIDE_MATCH_MAX = 0.75f;
constexpr float HATS_MATCH_MAX = 0.8f;

}  // namespace

float RenderToMainCamera::MatchWidthOrHeightFor(float aspect, bool hatsMenu, float current) {
    // For the hats menu 1.5:1 gives 0.5 * 0.8 = 0.4, and 2:1 or wider stays at 0.8. A square or
    // taller window returns the value passed in, which leaves the scaler as it was.
    if (hatsMenu) return aspect > 1.0f ? std::clamp(aspect - 1.0f, 0.0f, 1.0f) * HATS_MATCH_MAX : current;
    // At 2.4:1 this is 0.6 / 1.2 * 0.75 = 0.375; the maximum is reached at 3:1.
    if (aspect > AspectRatioEnforcer::MAX_ASPECT_RATIO)
        return std::clamp((aspect - AspectRatioEnforcer::MAX_ASPECT_RATIO) / WIDE_MATCH_SPAN, 0.0f, 1.0f) *
               WIDE_MATCH_MAX;
    return 0.0f;
}

void RenderToMainCamera::ComputeWindowVariables() {
    const int width = eng::Screen::width();
    const int height = eng::Screen::height();
    // Also keeps a zero height out of the division below.
    if (width < 1 || height < 1) return;
    windowaspect = static_cast<float>(width) / static_cast<float>(height);
    // The span is negative, so progress grows as the window narrows. A ratio near 1.567 gives
    // about 0.5 and a resolution of about 700 x 700; anything wider than 1.8:1 clamps to 0 and
    // keeps 800 x 600.
    progress = std::clamp((windowaspect - AspectRatioEnforcer::MAX_ASPECT_RATIO) / PROGRESS_SPAN, 0.0f, 1.0f);
    resolutionLerp = landscapeResolution + (portraitResolution - landscapeResolution) * progress;
}

void RenderToMainCamera::Start() {
    ComputeWindowVariables();
    canvas = gameObject().GetComponent<eng::Canvas>();
    canvasScaler = gameObject().GetComponent<eng::CanvasScaler>();
    if (eng::Canvas* c = canvas.get()) {
        c->renderMode = eng::RenderMode::ScreenSpaceCamera;
        c->worldCamera = eng::Camera::main();
        c->sortingLayer.value = UI_SORTING_LAYER;
    } else {
        eng::Log::Error("RenderToMainCamera on '" + gameObject().name +
                        "' has no Canvas on its object to draw");
    }
    eng::Camera* main = eng::Camera::main();
    aspectRatioEnforcer = main ? main->gameObject().GetComponent<AspectRatioEnforcer>() : nullptr;
    if (AspectRatioEnforcer* enforcer = aspectRatioEnforcer.get()) {
        // Registered under this component, which is the key OnDestroy uses to remove it.
        enforcer->AddResizeCallback(*this, [self = eng::Ref<RenderToMainCamera>(this)] {
            if (RenderToMainCamera* live = self.get()) live->ComputeWindowVariables();
        });
        enforcer->ForceAspectRatio();
    }
}

void RenderToMainCamera::OnDestroy() {
    if (AspectRatioEnforcer* enforcer = aspectRatioEnforcer.get()) enforcer->RemoveResizeCallback(*this);
}

void RenderToMainCamera::Update() {
    // The enforcer tells its canvases of a resize; one drawn through a camera without an
    // enforcer follows the screen itself.
    if (!aspectRatioEnforcer) ComputeWindowVariables();
    eng::Canvas* c = canvas.get();
    // Looked up every frame so that the canvas follows a change of main camera; a canvas switched
    // to another render mode is left alone.
    if (c && c->renderMode == eng::RenderMode::ScreenSpaceCamera) c->worldCamera = eng::Camera::main();
    eng::CanvasScaler* scaler = canvasScaler.get();
    if (!scaler) return;
    if (!keepOriginalReferenceResolution) scaler->referenceResolution = resolutionLerp;
    scaler->matchWidthOrHeight = MatchWidthOrHeightFor(windowaspect, isHatsMenu, scaler->matchWidthOrHeight);
}

}  // namespace game
