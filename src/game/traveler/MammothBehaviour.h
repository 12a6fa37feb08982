#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "game/services/SoundFX.h"
#include "game/traveler/ITravelerEntityForState.h"
#include "game/traveler/ITravelerState.h"
#include "game/traveler/MammothAnimatorController.h"
#include "game/traveler/TravelNode.h"
#include "game/traveler/TravelerEntityDef.h"

namespace game {

// The traveler: the mammoth that walks the level's travel nodes and ends the level on the
// last one. It runs its state machine (one state object per state, made anew on every
// switch), wears the player's hat, plays its sounds and turns to the orientation of each
// node it passes. Its object is named "Traveler001" in a level (the hats menu finds it by
// that name).
//
// The worn hat comes from the saved game and the hat pictures from the hats catalogue's
// records; a hat put on is saved at once. Sounds play on the mammoth's own audio source.
class MammothBehaviour : public eng::Behaviour, public ITravelerEntityForState {
  public:
    static constexpr const char* ID_HAIR_HAT = "hairhat";
    static constexpr const char* TRAVELER_OBJECT_NAME = "Traveler001";
    static constexpr float ROTATION_TO_NODE_DURATION_IN_SECONDS = 0.3f;
    static constexpr const char* ROTATION_TO_NODE_EASE = "easeInOutQuad";
    static constexpr float START_SOUND_DELAY_IN_SECONDS = 1.0f;

    // Level data.
    TravelerEntityDef travelerEntityDef;
    // The head slots (objects with sprite renderers) that show the worn hat.
    std::vector<eng::Ref<eng::GameObject>> hatGameObjects;
    // Hat pictures by sprite name. Left empty, the hats catalogue's own sheet is used.
    std::vector<std::shared_ptr<eng::Sprite>> hatSpriteSheet;
    bool didCompletePuzzle = false;  // stored
    bool startIdle = false;
    SoundFX startLevelSoundFX;
    SoundFX happySoundFX;
    SoundFX waitingSoundFX;
    SoundFX thinkingSoundFX;
    // Play the reaction clips directly instead of firing the animator's triggers.
    bool forceHardAnimationTransition = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // ITravelerEntityForState
    eng::Transform& Transform() override { return transform(); }
    const TravelerEntityDef& TravelerDefinition() const override { return travelerEntityDef; }
    eng::Rigidbody2D* RigidBody() override { return rigidBody.get(); }
    int CurrentNodeId() const override { return currentNodeId; }
    void SetCurrentNodeId(int id) override { currentNodeId = id; }
    TravelNode* CurrentNode() const override { return currentNode.get(); }
    void SetCurrentNode(TravelNode* node) override;
    eng::Behaviour& Behaviour() override { return *this; }
    IMammothAnimatorController& Animator() override { return animatorController; }
    void LoadNextLevel() override;
    bool LoadedNextLevel() const override { return loadedNextLevel; }
    bool IsTooRotated() const override;
    void ChangeHat(const std::string& hatID) override;
    void HappySound() override;
    void WaitingSound() override;
    void ThinkingSound() override;
    void StopMoving() override;
    void SetToMovingState() override;
    void SetToIdleState() override;
    void SetToGrabHatState() override;
    void SetToEvaluateState() override;
    void SetToStandState() override;
    TravelNode* FindCurrentNode() const override;

    // Shows the worn hat on every head slot.
    void DisplayCurrentHat();
    // Shows the hat `hatID` of the catalogue on every head slot, at its offsets: its sprite,
    // none for the mammoth's own hair. None or empty clears the slots.
    void DisplayHat(const std::optional<std::string>& hatID);
    // The way to the final node is clear from here (true, logged, without a current node).
    bool PathToFinalNodeIsClear() const;

    const ITravelerState* currentState() const { return currentState_.get(); }
    MammothAnimatorController& AnimatorController() { return animatorController; }

  private:
    void SetNewState(std::unique_ptr<ITravelerState> state);
    void HappyReactionIfNeeded();
    void PlaySound(SoundFX& sound, const char* field);
    std::shared_ptr<eng::Sprite> HatSprite(const std::string& hatID, const std::string& imageName) const;
    eng::Routine StartSoundAfterDelay();

    eng::Ref<TravelNode> currentNode;
    std::unique_ptr<ITravelerState> currentState_;
    // Replaced states live on until the next frame: a switch may come from inside the
    // replaced state's own routine or update.
    std::vector<std::unique_ptr<ITravelerState>> retiredStates;
    eng::Ref<eng::Rigidbody2D> rigidBody;
    eng::Ref<eng::AudioSource> audioSource;
    bool loadedNextLevel = false;
    bool startCalled = false;
    MammothAnimatorController animatorController;
    int currentNodeId = 0;
};

}  // namespace game
