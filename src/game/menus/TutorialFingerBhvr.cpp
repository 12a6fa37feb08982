/*
 * Slides the finger along a straight line towards the restart button, over and over. Activation
 * fixes both end points and the start time once; Update then derives the position from the elapsed
 * time alone, so nothing accumulates from frame to frame.
 */
#include "game/menus/TutorialFingerBhvr.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/LevelOverlayBhvr.h"

namespace game {

ICEFALL_REFLECT(TutorialFingerBhvr, eng::Behaviour) {
    type.Field("levelOverlay", &TutorialFingerBhvr::levelOverlay)
        .Method("ActivateTowardRestartButton", &TutorialFingerBhvr::ActivateTowardRestartButton);
}

float TutorialFingerBhvr::SlideFraction(float elapsed) {
    if (!std::isfinite(elapsed)) return 0.0f;
    // The remainder restarts the slide: at 7.5 s, 1.5 s of the third slide have passed, which
    // gives 0.5.
    const float t = std::fmod(elapsed, DURATION_IN_SEC) / DURATION_IN_SEC;
    // A negative elapsed time leaves a negative remainder, which becomes 0 here.
    return std::clamp(t, 0.0f, 1.0f);
}

void TutorialFingerBhvr::ActivateTowardRestartButton() {
    gameObject().SetActive(true);
    startTime = static_cast<float>(eng::Time::time());
    // An element shown just now has not been laid out yet: place it before reading it.
    if (auto* rect = gameObject().GetComponent<eng::RectTransform>()) rect->ApplyLayout();
    startPos = transform().position();
    // Without a button both ends stay equal, so the finger rests in place while activated.
    endPos = startPos;
    const LevelOverlayBhvr* overlay = levelOverlay.get();
    eng::RectTransform* target = overlay ? overlay->GetRestartButtonRectTransform() : nullptr;
    if (target) {
        target->ApplyLayout();
        eng::Vector3 corners[4];
        target->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre wherever the
        // pivot lies.
        endPos = (corners[0] + corners[2]) * 0.5f;
    } else {
        eng::Log::Warning("TutorialFingerBhvr on '" + gameObject().name +
                          "' has no restart button to point at");
    }
    activated = true;
}

void TutorialFingerBhvr::Update() {
    if (!activated) return;
    const float t = SlideFraction(static_cast<float>(eng::Time::time()) - startTime);
    transform().SetPosition(startPos + (endPos - startPos) * t);
}

}  // namespace game
