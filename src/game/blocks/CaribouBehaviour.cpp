/*
 * Passes the idle flag to the animator at start and, for an idle caribou that gets nuts, begins a
 * timer that GrabNut sets again each time it fires.
 */
#include "game/blocks/CaribouBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(CaribouBehaviour, eng::Behaviour) {
    type.Field("IsIdle", &CaribouBehaviour::IsIdle)
        .Field("GetNuts", &CaribouBehaviour::GetNuts)
        .Method("GrabNut", &CaribouBehaviour::GrabNut);
}

void CaribouBehaviour::Start() {
    animationController = GetComponent<eng::Animator>();
    eng::Animator* animator = animationController.get();
    if (!animator) {
        eng::Log::Error(gameObject().name +
                        ": CaribouBehaviour finds no Animator on its object; it stays still");
        return;
    }
    animator->SetBool("IsIdle", IsIdle);
    if (IsIdle && GetNuts)
        Invoke("GrabNut", eng::Random::Range(FIRST_NUT_MIN_SECONDS, FIRST_NUT_MAX_SECONDS));
}

void CaribouBehaviour::GrabNut() {
    if (eng::Animator* animator = animationController.get()) animator->SetTrigger("GrabNut");
    // Set again even if the animator is gone, and without another look at IsIdle or GetNuts, so
    // clearing them later does not stop the cycle.
    Invoke("GrabNut", eng::Random::Range(NEXT_NUT_MIN_SECONDS, NEXT_NUT_MAX_SECONDS));
}

}  // namespace game
