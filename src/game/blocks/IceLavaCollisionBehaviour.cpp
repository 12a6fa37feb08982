/*
 * Plays a contact effect once and schedules its own removal. Awake must prepare the sound before
 * Start plays it.
 */
#include "game/blocks/IceLavaCollisionBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(IceLavaCollisionBehaviour, eng::Behaviour) {
    type.Field("collisionSoundPrefab", &IceLavaCollisionBehaviour::collisionSoundPrefab);
}

void IceLavaCollisionBehaviour::Awake() {
    collisionSound.soundFXPrefab = collisionSoundPrefab;
    if (collisionSoundPrefab.empty()) return;
    auto* source = GetComponent<eng::AudioSource>();
    collisionSound.audioSource = source ? source : gameObject().AddComponent<eng::AudioSource>();
}

void IceLavaCollisionBehaviour::Start() {
    if (!collisionSoundPrefab.empty()) collisionSound.Play();
    // The delay is worked out once, here, so a later change of animation state does not move the
    // removal.
    eng::Object::Destroy(&gameObject(), Lifetime());
}

float IceLavaCollisionBehaviour::Lifetime() const {
    const auto* animator = GetComponent<eng::Animator>();
    // A state of 0.4 s gives 1.4 s.
    return (animator ? animator->currentStateLength() : 0.0f) + 1.0f;
}

}  // namespace game
