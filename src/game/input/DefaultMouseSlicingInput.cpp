/*
 * Ties a slicing input to the spy component it adds to its object, and cuts that tie from either
 * end of the input's life.
 */
#include "game/input/DefaultMouseSlicingInput.h"

#include "engine/core/GameObject.h"
#include "game/input/DefaultMouseSlicingInputBehaviour.h"
#include "game/services/HideFlagsHelper.h"

namespace game {

DefaultMouseSlicingInput::DefaultMouseSlicingInput(eng::GameObject* gameObject_)
    : MouseSlicingInput(gameObject_) {
    if (!gameObject_ || !gameObject_->IsAlive()) return;
    auto* behaviour = gameObject_->AddComponent<DefaultMouseSlicingInputBehaviour>();
    HideFlagsHelper::PreventSerialization(behaviour);
    behaviour->Init(this);
    spy = behaviour;
}

DefaultMouseSlicingInput::~DefaultMouseSlicingInput() {
    // The spy holds a plain pointer to this input, so it must be cleared before the input is gone.
    if (DefaultMouseSlicingInputBehaviour* s = spy.get()) s->Unlink();
}

void DefaultMouseSlicingInput::Dispose() {
    if (DefaultMouseSlicingInputBehaviour* s = spy.get()) s->Dispose();
    spy.reset();
    MouseSlicingInput::Dispose();
}

}  // namespace game
