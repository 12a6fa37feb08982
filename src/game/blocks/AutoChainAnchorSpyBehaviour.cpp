/*
 * Passes what happens to an anchor object on to the chain held in parent. Cuts arrive through the
 * slicing callbacks, loss of the object through OnDisable and OnDestroy. Once parent is empty,
 * nothing more is relayed.
 */
#include "game/blocks/AutoChainAnchorSpyBehaviour.h"

#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(AutoChainAnchorSpyBehaviour, eng::Behaviour) {}

// The parent is cleared first, so the OnDisable and OnDestroy that follow find no chain and do not
// report the anchor as lost.
void AutoChainAnchorSpyBehaviour::Retire() {
    parent.reset();
    eng::Object::Destroy(this);
}

void AutoChainAnchorSpyBehaviour::DestroyIfOrphan() {
    IAutoChainAnchorSpyParent* chain = parent.get();
    if (chain && chain->IsConnectedToGameObject(&gameObject())) return;
    Retire();
}

void AutoChainAnchorSpyBehaviour::PrepareSlice() {
    if (IAutoChainAnchorSpyParent* chain = parent.get()) chain->NotifyGameObjectPrepareSlice(&gameObject());
}

void AutoChainAnchorSpyBehaviour::SliceCancelled() {
    if (IAutoChainAnchorSpyParent* chain = parent.get()) chain->NotifyGameObjectSliceCancelled(&gameObject());
}

// Empty because the pieces are handed to the chain in CleanupBeforeSplit.
void AutoChainAnchorSpyBehaviour::Split(eng::GameObject*, eng::GameObject*) {}

void AutoChainAnchorSpyBehaviour::CleanupBeforeSplit(eng::GameObject* left, eng::GameObject* right) {
    if (IAutoChainAnchorSpyParent* chain = parent.get())
        chain->NotifyGameObjectSplitted(&gameObject(), left, right);
}

// The orphan check runs first: a spy it retires has no parent left, so its former chain is not
// notified.
void AutoChainAnchorSpyBehaviour::AfterSplit(eng::GameObject* otherGO) {
    DestroyIfOrphan();
    if (IAutoChainAnchorSpyParent* chain = parent.get()) chain->NotifyAfterSplit(otherGO);
}

void AutoChainAnchorSpyBehaviour::OnDisable() {
    NotifyGone();
}

void AutoChainAnchorSpyBehaviour::OnDestroy() {
    NotifyGone();
}

void AutoChainAnchorSpyBehaviour::NotifyGone() {
    // The chain detaches (clearing this parent) before it acts, so it hears this once.
    IAutoChainAnchorSpyParent* chain = parent.get();
    if (!chain) return;
    chain->NotifyGameObjectDestroyed(&gameObject());
}

}  // namespace game
