#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/common/LevelNavSubscription.h"
#include "game/input/ISlicingInput.h"

namespace game {

// The pointer-driven slicing inputs share one process-wide slot, `slicingOwner`: the input
// that owns the current swipe. Whoever holds it is the only object the swipe can cut, so
// one swipe cuts at most one block. Subclasses move between the states in their handlers.
// An input is an engine object only so that the slot can be a handle: it reads as empty once
// its input is gone, so a forgotten Dispose never leaves a dangling owner behind.
class MouseSlicingInput : public eng::Object, public virtual ISlicingInput {
  public:
    enum class SlicingState : std::int32_t {
        NotSlicing = 0,
        // The button went down somewhere; this object is not (or not yet) the owner.
        GlobalSlicingStarted = 1,
        // This object owns the swipe.
        SlicingActivatedForThisObject = 2,
        // Released while this object owned the swipe; lasts one update.
        SlicingDoneForThisObject = 3,
    };

    // Hears every level start from now on, when the run has level navigation, until it is
    // disposed or destroyed.
    explicit MouseSlicingInput(eng::GameObject* gameObject);
    ~MouseSlicingInput() override;
    MouseSlicingInput(const MouseSlicingInput&) = delete;
    MouseSlicingInput& operator=(const MouseSlicingInput&) = delete;

    // Runs the handler of the current state.
    void Update() override;
    bool SlicingActivated() const override { return state == SlicingState::SlicingActivatedForThisObject; }
    bool SlicingDone() const override { return state == SlicingState::SlicingDoneForThisObject; }
    // Gives up the slot if held and stops hearing level starts. Subclasses that override
    // it call it.
    void Dispose() override;

    // Takes the slot if it is empty (state SlicingActivatedForThisObject); otherwise
    // changes nothing.
    bool AttemptToAcquireSlicingOwnership();
    void ReleaseSlicingOwnershipIfNeeded();
    // Back to NotSlicing, and the slot emptied if this input held it.
    void ReleaseSlicingOwnership();
    // A new level starts with nobody owning the swipe.
    void OnLevelStarted();

    SlicingState State() const { return state; }
    // The input owning the current swipe, or null.
    static MouseSlicingInput* SlicingOwner() { return slicingOwner.get(); }

  protected:
    virtual void StateSlicingNotStarted() {}
    virtual void StateGlobalSlicingStarted() {}
    virtual void StateSlicingActivatedForThisObjectForTheFirstTime() {}
    virtual void StateSlicingActivatedForThisObject() {}
    virtual void StateSlicingDoneForThisObject() {}

    eng::Ref<eng::GameObject> gameObject;
    SlicingState state = SlicingState::NotSlicing;

  private:
    void UnsubscribeFromLevelStart();

    static inline eng::Ref<MouseSlicingInput> slicingOwner;
    // Its handler on the level-start notification.
    LevelNavSubscription levelStart;
};

}  // namespace game
