#pragma once

#include "engine/core/GameObject.h"

namespace game {

// A component that takes part in a cut after the polygon halves exist. The slicing routine
// calls Split then CleanupBeforeSplit on the cut block, and, once the cut block is gone,
// AfterSplit on each piece with the other piece.
class ISplitteableComponent {
  public:
    virtual ~ISplitteableComponent() = default;
    virtual void Split(eng::GameObject* left, eng::GameObject* right) = 0;
    virtual void CleanupBeforeSplit(eng::GameObject* left, eng::GameObject* right) = 0;
    virtual void AfterSplit(eng::GameObject* otherGO) = 0;
};

}  // namespace game
