#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/blocks/IAutoChainAnchorSpyParent.h"
#include "game/common/IPrepareSliceableComponent.h"
#include "game/common/ISplitteableComponent.h"

namespace game {

// Added by a chain, at run time, to each of its anchor objects: relays the object's cut,
// deactivation and destruction to the chain. Pieces cut from the object carry copies of it
// without a parent; those remove themselves after the cut.
class AutoChainAnchorSpyBehaviour : public eng::Behaviour,
                                    public IPrepareSliceableComponent,
                                    public ISplitteableComponent {
  public:
    // Run-time: the chain, or none once retired.
    eng::Ref<IAutoChainAnchorSpyParent> parent;

    bool AboutToBeDestroyed() const { return !parent; }
    // Clears the parent and destroys this spy, so it relays nothing more.
    void Retire();
    // Retires this spy unless its chain still holds its object.
    void DestroyIfOrphan();

    void PrepareSlice() override;
    void SliceCancelled() override;
    void Split(eng::GameObject* left, eng::GameObject* right) override;
    void CleanupBeforeSplit(eng::GameObject* left, eng::GameObject* right) override;
    void AfterSplit(eng::GameObject* otherGO) override;

    void OnDisable() override;
    void OnDestroy() override;

  private:
    void NotifyGone();
};

}  // namespace game
