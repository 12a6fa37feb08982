/*
 * Runs the traveler as a state machine and gives its states what they act through: body, animator,
 * nodes, hat and sounds. Awake collects the components, Start finds the node and enters the first
 * state, and Update ticks whichever state is current. The SetTo methods go through SetNewState,
 * which exits the old state, sets the base animation and body type, and only then enters the new
 * one. Switching to the moving state and taking a new node both check for a clear way to the last
 * node, which sets off the happy reaction.
 */
#include "game/traveler/MammothBehaviour.h"

#include <cmath>
#include <exception>
#include <numbers>
#include <optional>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/DataError.h"
#include "game/common/ICurrentHatService.h"
#include "game/common/IHatsManager.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/common/ITravelEventsRaiser.h"
#include "game/common/LevelRestartCounter.h"
#include "game/traveler/TravelerStateEvaluating.h"
#include "game/traveler/TravelerStateGetToStandingPosition.h"
#include "game/traveler/TravelerStateGrabHat.h"
#include "game/traveler/TravelerStateIdle.h"
#include "game/traveler/TravelerStateMoving.h"

namespace game {

ICEFALL_REFLECT(MammothBehaviour, eng::Behaviour) {
    type.Field("travelerEntityDef", &MammothBehaviour::travelerEntityDef)
        .Field("hatGameObjects", &MammothBehaviour::hatGameObjects)
        .Field("hatSpriteSheet", &MammothBehaviour::hatSpriteSheet)
        .Field("didCompletePuzzle", &MammothBehaviour::didCompletePuzzle)
        .Field("startIdle", &MammothBehaviour::startIdle)
        .Field("startLevelSoundFX", &MammothBehaviour::startLevelSoundFX)
        .Field("happySoundFX", &MammothBehaviour::happySoundFX)
        .Field("waitingSoundFX", &MammothBehaviour::waitingSoundFX)
        .Field("thinkingSoundFX", &MammothBehaviour::thinkingSoundFX)
        .Field("forceHardAnimationTransition", &MammothBehaviour::forceHardAnimationTransition)
        // Sent by tweens, animation events and level data.
        .Method("SetToEvaluateState", &MammothBehaviour::SetToEvaluateState)
        .Method("SetToIdleState", &MammothBehaviour::SetToIdleState)
        .Method("SetToGrabHatState", &MammothBehaviour::SetToGrabHatState)
        .Method("HappySound", &MammothBehaviour::HappySound)
        .Method("WaitingSound", &MammothBehaviour::WaitingSound)
        .Method("ThinkingSound", &MammothBehaviour::ThinkingSound);
}

namespace {

constexpr double kPi = std::numbers::pi;

// Degrees about z as radians in (-pi, pi].
double WrappedRadians(float degrees) {
    // fmod keeps the sign of its input, so a negative angle is lifted by a full turn first. 270
    // degrees becomes 3pi/2 and then -pi/2; -90 becomes -pi/2, then 3pi/2, then -pi/2 again, so
    // both give the same result.
    double a = std::fmod(static_cast<double>(degrees) * kPi / 180.0, 2.0 * kPi);
    if (a < 0.0) a += 2.0 * kPi;
    if (a > kPi) a -= 2.0 * kPi;
    return a;
}

}  // namespace

void MammothBehaviour::Awake() {
    currentNodeId = 0;
    eng::Animator* animator = gameObject().GetComponentInChildren<eng::Animator>(true);
    if (!animator) {
        eng::Log::Warning("MammothBehaviour on '" + name() +
                          "' has no Animator: the mammoth does not animate");
    }
    // The controller is replaced whole, so this has to come before Start makes the first state
    // switch. A null animator is passed on as it is.
    animatorController = MammothAnimatorController(animator, forceHardAnimationTransition);
    rigidBody = GetComponent<eng::Rigidbody2D>();
    audioSource = GetComponent<eng::AudioSource>();
    if (!audioSource) audioSource = gameObject().AddComponent<eng::AudioSource>();
}

void MammothBehaviour::Start() {
    startCalled = true;
    // Assigned directly, not through SetCurrentNode, so neither the turn nor the happy reaction
    // runs here. It comes before the first state because the evaluating state reads the current
    // node and does not start moving while that is null.
    currentNode = FindCurrentNode();
    if (startIdle) {
        SetToIdleState();
    } else {
        SetToEvaluateState();
    }
    DisplayCurrentHat();
    if (LevelRestartCounter::IsFirstAttempt()) StartRoutine(StartSoundAfterDelay());
}

eng::Routine MammothBehaviour::StartSoundAfterDelay() {
    co_await eng::WaitForSeconds{START_SOUND_DELAY_IN_SECONDS};
    PlaySound(startLevelSoundFX, "startLevelSoundFX");
}

void MammothBehaviour::Update() {
    // Has to come before onUpdate, which may itself switch: the state it retires then stays alive
    // until the next call.
    retiredStates.clear();
    if (currentState_) currentState_->onUpdate();
}

// --- states ---

void MammothBehaviour::SetNewState(std::unique_ptr<ITravelerState> state) {
    if (currentState_) {
        currentState_->exitState();
        retiredStates.push_back(std::move(currentState_));
    }
    currentState_ = std::move(state);
    // The reference outlasts a nested switch: if enterState switches again, the object only
    // changes owner into retiredStates and stays at the same address.
    ITravelerState& now = *currentState_;
    // Comes before enterState so that a reaction fired on entry, such as the evaluating state's
    // thinking, follows the base state.
    animatorController.GotoState(now.InitialAnimationState());
    // The type is written only when it has to change. A state that does not expect a kinematic
    // body turns kinematic into dynamic and leaves any other type alone.
    if (eng::Rigidbody2D* body = rigidBody.get()) {
        const bool kinematic = body->bodyType() == eng::RigidbodyType2D::Kinematic;
        if (now.expectedPhysicBodyType() == eBodyType::BODY_TYPE_KINEMATIC) {
            if (!kinematic) body->SetBodyType(eng::RigidbodyType2D::Kinematic);
        } else if (kinematic) {
            body->SetBodyType(eng::RigidbodyType2D::Dynamic);
        }
    }
    now.enterState();
}

void MammothBehaviour::SetToMovingState() {
    SetNewState(std::make_unique<TravelerStateMoving>(*this));
    HappyReactionIfNeeded();
}

void MammothBehaviour::SetToIdleState() {
    SetNewState(std::make_unique<TravelerStateIdle>());
}

void MammothBehaviour::SetToGrabHatState() {
    SetNewState(std::make_unique<TravelerStateGrabHat>(*this));
}

void MammothBehaviour::SetToEvaluateState() {
    SetNewState(std::make_unique<TravelerStateEvaluating>(*this));
}

void MammothBehaviour::SetToStandState() {
    SetNewState(std::make_unique<TravelerStateGetToStandingPosition>(*this));
}

// --- nodes ---

TravelNode* MammothBehaviour::FindCurrentNode() const {
    // If several nodes share the number, the first one found wins, while TravelNode::Start keeps
    // the last.
    for (TravelNode* node : eng::GameObject::FindObjectsOfType<TravelNode>()) {
        if (node->nodeId == currentNodeId) return node;
    }
    return nullptr;
}

// Turns the traveler to the node it leaves, not the one it takes: going from node 2 to node 3
// starts a turn to node 2's rotation, and taking a first node starts none. currentNodeId is
// untouched; SetCurrentNodeId changes it separately.
void MammothBehaviour::SetCurrentNode(TravelNode* node) {
    if (const TravelNode* left = currentNode.get()) {
        eng::TweenArgs args;
        args.time = ROTATION_TO_NODE_DURATION_IN_SECONDS;
        args.easeType = ROTATION_TO_NODE_EASE;
        eng::Tweens::RotateTo(gameObject(), left->transform().rotation(), std::move(args));
    }
    currentNode = node;
    HappyReactionIfNeeded();
}

bool MammothBehaviour::PathToFinalNodeIsClear() const {
    const TravelNode* node = currentNode.get();
    if (!node) {
        eng::Log::Debug("No current node (not a normal state). Assume we're at the final node.");
        return true;
    }
    // The call tests the way to this node itself, then along the chain. The result is true only
    // when the current node is already the final one.
    return node->isFinalNode && node->PathToNextNodeIsClear(transform());
}

// Keeps no record of having run, so it repeats on each qualifying switch to moving or change of
// node. It also runs without a current node, since the path test then answers true.
void MammothBehaviour::HappyReactionIfNeeded() {
    if (!travelerEntityDef.shouldPlayHappyAnimation || !PathToFinalNodeIsClear()) return;
    HappySound();
    animatorController.TriggerHappy();
    for (ITravelEventsRaiser* events : gameObject().GetComponents<ITravelEventsRaiser>())
        events->RaiseLastTravelNodeVisible();
}

void MammothBehaviour::LoadNextLevel() {
    if (loadedNextLevel) return;
    // Set before the lookup, so it stays set even without a navigation manager: the warning
    // appears once and LoadedNextLevel answers true from then on.
    loadedNextLevel = true;
    ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    if (!navigation) {
        eng::Log::Warning("MammothBehaviour on '" + name() +
                          "' reached its last node, but there is no level navigation to go on with");
        return;
    }
    navigation->GotoNextLevel();
}

// Tells whether the traveler leans more than 45 degrees away from its node, or from upright
// without one. With the node at 30 degrees, a traveler at 80 is 50 off and counts, one at 70 is 40
// off and does not.
bool MammothBehaviour::IsTooRotated() const {
    const double own = WrappedRadians(transform().rotation());
    const TravelNode* node = currentNode.get();
    const double target = node ? WrappedRadians(node->transform().rotation()) : 0.0;
    // Not wrapped again: a node near 180 degrees counts a traveler just across it as far off.
    return std::abs(target - own) > kPi / 4.0;
}

void MammothBehaviour::StopMoving() {
    if (eng::Rigidbody2D* body = rigidBody.get()) {
        body->SetVelocity({0.0f, 0.0f});
        body->SetAngularVelocity(0.0f);
    }
}

// --- hats ---

void MammothBehaviour::ChangeHat(const std::string& hatID) {
    ICurrentHatService* wornHat = ICurrentHatService::Instance();
    if (!wornHat) return;
    try {
        wornHat->SetCurrentHatAndSave(hatID);
    } catch (const std::exception& e) {
        // Worn all the same; the next save writes it.
        eng::Log::Error("The game could not be saved after the mammoth put on the hat '" +
                        DataError::Excerpt(hatID) + "': " + e.what());
    }
    DisplayCurrentHat();
}

void MammothBehaviour::DisplayCurrentHat() {
    const ICurrentHatService* wornHat = ICurrentHatService::Instance();
    if (!wornHat) return;
    DisplayHat(wornHat->CurrentHatID());
}

void MammothBehaviour::DisplayHat(const std::optional<std::string>& id) {
    std::shared_ptr<eng::Sprite> sprite;
    // Stays empty when no hat is looked up, so clearing the slots leaves them where they were last
    // placed.
    std::optional<eng::Vector3> offset;
    if (id && !id->empty()) {
        if (const IHatsManager* catalogue = IHatsManager::Instance()) {
            const HatDef& hat = catalogue->GetHatDef(*id);
            if (hat.travelerHeadImage) sprite = HatSprite(hat.ID, *hat.travelerHeadImage);
            // The record's y runs opposite to the slot's: offsets 0.2 and 0.5 give the local
            // position (0.2, -0.5, 0). A hat without a head image still moves the slots.
            offset = eng::Vector3{hat.travelerHeadOffsetX, -hat.travelerHeadOffsetY, 0.0f};
        } else {
            eng::Log::Error("MammothBehaviour on '" + name() + "': the mammoth wears the hat '" +
                            DataError::Excerpt(*id) + "' but there is no hats catalogue to draw it from");
        }
    }
    for (const eng::Ref<eng::GameObject>& slotRef : hatGameObjects) {
        eng::GameObject* slot = slotRef.get();
        if (!slot) continue;
        if (auto* renderer = slot->GetComponent<eng::SpriteRenderer>()) renderer->sprite = sprite;
        if (offset) slot->transform().localPosition = *offset;
    }
}

std::shared_ptr<eng::Sprite> MammothBehaviour::HatSprite(const std::string& hatID,
                                                         const std::string& imageName) const {
    if (imageName == ID_HAIR_HAT) return nullptr;
    if (hatSpriteSheet.empty()) {
        const IHatsManager* catalogue = IHatsManager::Instance();
        return catalogue ? catalogue->GetSpriteHat(hatID) : nullptr;
    }
    // A filled sheet replaces the catalogue's entirely: a name it lacks gives no sprite, without a
    // second lookup there.
    for (const std::shared_ptr<eng::Sprite>& sprite : hatSpriteSheet) {
        if (sprite && sprite->name() == imageName) return sprite;
    }
    return nullptr;
}

// --- sounds ---

void MammothBehaviour::HappySound() {
    PlaySound(happySoundFX, "happySoundFX");
}
void MammothBehaviour::WaitingSound() {
    PlaySound(waitingSoundFX, "waitingSoundFX");
}
void MammothBehaviour::ThinkingSound() {
    PlaySound(thinkingSoundFX, "thinkingSoundFX");
}

void MammothBehaviour::PlaySound(SoundFX& sound, const char* field) {
    // A mammoth without that sound stays quiet for it.
    if (sound.soundFXPrefab.empty()) return;
    if (!sound.audioSource) sound.audioSource = audioSource;
    try {
        sound.Play();
    } catch (const std::exception& e) {
        // Logged and not rethrown, so a failed happy sound does not keep HappyReactionIfNeeded
        // from firing the animation and the events.
        eng::Log::Error("MammothBehaviour on '" + name() + "': " + field + " cannot be played: " + e.what());
    }
}

}  // namespace game
