#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace game {

// A component that hands its share of a cut block to the two new pieces. `start` and `end`
// are the cut's ends in the cut block's local frame; the half left of start -> end goes to
// `childLeft`.
class ISliceableComponent {
  public:
    virtual ~ISliceableComponent() = default;
    virtual void Slice(eng::Vector2 start, eng::Vector2 end, eng::GameObject* childLeft,
                       eng::GameObject* childRight) = 0;
};

}  // namespace game
