/*
 * Frames a cut-scene by queueing two height tweens per bar, one opening at once and one closing
 * after a delay. Input is locked at the start and released by HideCinematicMode, which the lower
 * bar's closing tween calls on completion, or a timed Invoke when there is no lower bar. That call
 * also destroys the overlay's object, so an overlay serves one cut-scene.
 */
#include "game/menus/CinematicOverlay.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/input/InputManager.h"

namespace game {

ICEFALL_REFLECT(CinematicOverlay, eng::Behaviour) {
    type.Field("cinematicUp", &CinematicOverlay::cinematicUp)
        .Field("cinematicDown", &CinematicOverlay::cinematicDown)
        .Method("HideCinematicMode", &CinematicOverlay::HideCinematicMode);
}

namespace {

// Only the bar's height changes; its width stays as laid out.
eng::Vector3 Height(float y) {
    // NaN marks an axis the tween must leave alone.
    const float keep = std::numeric_limits<float>::quiet_NaN();
    return {keep, y, keep};
}

}  // namespace

void CinematicOverlay::StartCinematicMode(float time) {
    if (!std::isfinite(time) || time < 0.0f) {
        // A broken command must not lock the player out: no cut-scene at all.
        eng::Log::Warning("CinematicOverlay: no cut-scene shown for a duration of " + std::to_string(time) + " s");
        HideCinematicMode();
        return;
    }
    if (IInputManager* input = InputManager::Instance()) input->SetInputLocked(true);
    eng::GameObject* bars[] = {cinematicUp.get(), cinematicDown.get()};
    for (eng::GameObject* bar : bars) {
        if (!bar) continue;
        // Flattened before it is activated, so the bar does not show at full height first.
        bar->transform().localScale = {1.0f, 0.0f, 1.0f};
        bar->SetActive(true);
        eng::TweenArgs open;
        open.Time(BAR_SECONDS).Ease("easeOutCirc");
        eng::Tweens::ScaleTo(*bar, Height(1.0f), std::move(open));
        eng::TweenArgs close;
        // For a cut-scene of 5 s the bar waits 4 s and closes from 4 to 5, ending with the
        // cut-scene.
        close.Time(BAR_SECONDS).Delay(time - BAR_SECONDS).Ease("easeInCirc");
        // One bar carries the callback, so hiding runs once.
        if (bar == cinematicDown.get()) {
            close.onComplete = [self = eng::Ref<CinematicOverlay>(this)] {
                if (self) self->HideCinematicMode();
            };
        }
        eng::Tweens::ScaleTo(*bar, Height(0.0f), std::move(close));
    }
    if (!cinematicDown) {
        eng::Log::Warning("CinematicOverlay on '" + gameObject().name + "' has no lower bar; it goes after " +
                          std::to_string(time) + " s");
        // Without this nothing here would unlock the input, as no tween carries the callback.
        Invoke("HideCinematicMode", time);
    }
}

void CinematicOverlay::HideCinematicMode() {
    if (IInputManager* input = InputManager::Instance()) input->SetInputLocked(false);
    if (eng::GameObject* bar = cinematicUp.get()) bar->SetActive(false);
    if (eng::GameObject* bar = cinematicDown.get()) bar->SetActive(false);
    eng::Object::Destroy(&gameObject());
}

}  // namespace game
