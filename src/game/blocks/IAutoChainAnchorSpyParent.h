#pragma once

#include "engine/core/GameObject.h"

namespace game {

// What a chain hears from the spies on its two anchor objects. The anchor object's cut,
// removal and damping set-up reach the chain through these calls, so the chain needs no
// hook in the anchor's own components.
class IAutoChainAnchorSpyParent {
  public:
    virtual ~IAutoChainAnchorSpyParent() = default;
    // The anchor object is about to be cloned into two pieces.
    virtual void NotifyGameObjectPrepareSlice(eng::GameObject* go) = 0;
    // The anchor object is deactivated or destroyed.
    virtual void NotifyGameObjectDestroyed(eng::GameObject* go) = 0;
    // The anchor object was cut into `left` and `right` and is about to be destroyed.
    virtual void NotifyGameObjectSplitted(eng::GameObject* originalGo, eng::GameObject* left,
                                          eng::GameObject* right) = 0;
    // Whether `go` is one of the chain's anchor objects now.
    virtual bool IsConnectedToGameObject(eng::GameObject* go) = 0;
    // Told on the piece that carries the chain, with the other piece.
    virtual void NotifyAfterSplit(eng::GameObject* otherGO) = 0;
    // Another chain on the same hanging object is about to damp it: take its own values now.
    virtual void NotifyCacheOriginalDampingValues() = 0;
    // The anchor object's cut was refused after its preparation: the object stays whole.
    virtual void NotifyGameObjectSliceCancelled(eng::GameObject* go) = 0;
};

}  // namespace game
