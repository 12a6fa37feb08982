#include "game/blocks/PoppableBehaviour.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/blocks/AutoChainAnchorSpyBehaviour.h"
#include "game/input/IInputManager.h"
#include "game/input/InputManager.h"
#include "game/input/PMMainServices.h"

namespace game {

ICEFALL_REFLECT(PoppableBehaviour, eng::Behaviour) {
    type.Field("poppingSound", &PoppableBehaviour::poppingSound)
        .Method("BubbleIsPopping", &PoppableBehaviour::BubbleIsPopping)
        .Method("BubbleDidPop", &PoppableBehaviour::BubbleDidPop);
}

void PoppableBehaviour::Awake() {
    animator = GetComponent<eng::Animator>();
}

void PoppableBehaviour::Start() {
    if (popped_) return;
    const IInputManager* input = InputManager::Instance();
    if (input && input->SupportsPoppableBubbleSlicing())
        slicingInput = PMMainServices::SlicingInputFactory().Create(
            &gameObject(), SlicingInputOwnerType::GameObjectEvents, nullptr);
}

void PoppableBehaviour::Update() {
    if (!slicingInput) return;
    slicingInput->Update();
    if (slicingInput && slicingInput->SlicingActivated()) Pop();
}

void PoppableBehaviour::OnPointerDown() {
    const IInputManager* input = InputManager::Instance();
    if (input && input->IsMainButtonDown()) Pop();
}

void PoppableBehaviour::OnDestroy() {
    DisposeSlicingInput();
}

void PoppableBehaviour::Pop() {
    if (popped_) return;
    popped_ = true;
    DisposeSlicingInput();
    if (eng::Animator* a = animator.get(); a && a->controller) {
        a->SetTrigger("pop");
        return;
    }
    // Without its clip nothing would ever call back: burst at once, so the bubble still
    // lets go of what it holds.
    eng::Log::Warning(gameObject().name +
                      ": PoppableBehaviour has no animator with a controller; it bursts at once");
    BubbleIsPopping();
    BubbleDidPop();
}

void PoppableBehaviour::BubbleIsPopping() {
    if (released_) return;
    released_ = true;
    eng::GameObject& bubble = gameObject();
    if (auto* collider = bubble.GetComponent<eng::Collider2D>()) collider->SetEnabled(false);
    if (auto* body = bubble.GetComponent<eng::Rigidbody2D>()) {
        RemoveJoints(*body);
        eng::Object::Destroy(body);
    }
    PlayPoppingSound();
    // A chain holding the bubble hears of it through its spy and takes itself down.
    for (AutoChainAnchorSpyBehaviour* spy : bubble.GetComponents<AutoChainAnchorSpyBehaviour>())
        spy->SetEnabled(false);
}

void PoppableBehaviour::BubbleDidPop() {
    eng::Object::Destroy(&gameObject());
}

void PoppableBehaviour::DisposeSlicingInput() {
    if (!slicingInput) return;
    // Taken out first: disposing may call back into this component.
    std::unique_ptr<ISlicingInput> input = std::move(slicingInput);
    input->Dispose();
}

void PoppableBehaviour::RemoveJoints(const eng::Rigidbody2D& body) {
    // Disabled first so that nothing holds on for the rest of the frame, then destroyed.
    for (eng::Joint2D* joint : body.GetAttachedJoints()) {
        joint->SetEnabled(false);
        eng::Object::Destroy(joint);
    }
}

void PoppableBehaviour::PlayPoppingSound() {
    if (poppingSound.soundFXPrefab.empty()) return;
    // On an object of its own: the bubble's object goes before the sound has ended.
    eng::GameObject* soundObject = eng::GameObject::Create(gameObject().name + "_PopSound");
    poppingSound.audioSource = soundObject->AddComponent<eng::AudioSource>();
    poppingSound.Play();
    eng::Object::Destroy(soundObject, poppingSound.CurrentSoundLength());
}

}  // namespace game
