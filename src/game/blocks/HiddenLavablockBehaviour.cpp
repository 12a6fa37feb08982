/*
 * Keeps a lava block covered until ice touches it or it is disabled. Awake gathers the cloud, the
 * audio source and the fraction display, Start switches the covered state on, and Reveal undoes it
 * once. The base class still runs the ice-and-lava rule on contacts, so the cover changes what is
 * seen and heard, not the arithmetic.
 */
#include "game/blocks/HiddenLavablockBehaviour.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/services/TransformExtensions.h"

namespace game {

ICEFALL_REFLECT(HiddenLavablockBehaviour, LavaBlockBehaviour) {
    using H = HiddenLavablockBehaviour;
    type.Field("hiddingSoundPrefab", &H::hiddingSoundPrefab)
        .Field("removeOnResize", &H::removeOnResize)
        .Field("fixedFractionSize", &H::fixedFractionSize);
}

void HiddenLavablockBehaviour::Awake() {
    if (eng::Transform* cloud = TransformExtensions::FindDeepChild(&transform(), "HiddingCloud"))
        hiddingCloud = &cloud->gameObject();
    hiddingSound.soundFXPrefab = hiddingSoundPrefab;
    if (!hiddingSoundPrefab.empty()) {
        auto* source = GetComponent<eng::AudioSource>();
        hiddingSound.audioSource = source ? source : gameObject().AddComponent<eng::AudioSource>();
    }
    fractionBehaviour = GetComponent<FractionBehaviours>();
}

void HiddenLavablockBehaviour::Start() {
    LavaBlockBehaviour::Start();
    // Reveal does nothing while this is false, so a block disabled before its first frame skips
    // the clean-up.
    hidden = true;
    if (!hiddingSoundPrefab.empty()) hiddingSound.Play();
    if (FractionBehaviours* fraction = fractionBehaviour.get())
        fraction->UseFixedFractionTextScale(fixedFractionSize);
}

void HiddenLavablockBehaviour::OnCollisionEnter2D(const eng::Collision2D& collision) {
    // Read before the rule: it may deactivate the other object, never its components.
    eng::GameObject* other = collision.gameObject.get();
    const bool otherIsIce = other && other->GetComponent<IceBlockBehaviour>() != nullptr;
    LavaBlockBehaviour::OnCollisionEnter2D(collision);
    // The rule's result is not asked for: ice that is being absorbed lifts the cloud too, though
    // no fraction changes. If OnDisable has already revealed the block during the rule, this call
    // returns at once.
    if (otherIsIce && removeOnResize) Reveal(true);
}

void HiddenLavablockBehaviour::OnDisable() {
    // The lava rule deactivates the block just before destroying it.
    if (hidden) Reveal(false);
}

void HiddenLavablockBehaviour::Reveal(bool destroyCloud) {
    if (!hidden) return;
    hidden = false;
    if (eng::GameObject* cloud = hiddingCloud.get()) {
        if (destroyCloud) {
            eng::Object::Destroy(cloud);
        } else {
            // On the disable path the cloud is only switched off, not destroyed.
            cloud->SetActive(false);
        }
    }
    if (hiddingSound.initialized) hiddingSound.Stop();
    if (FractionBehaviours* fraction = fractionBehaviour.get()) fraction->StopUsingFixedFractionTextScale();
}

}  // namespace game
