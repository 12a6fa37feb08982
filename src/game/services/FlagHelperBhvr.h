#pragma once

#include "engine/core/Behaviour.h"
#include "game/services/GameFlag.h"

namespace game {

// Shows its object when `flag` is set in this edition and `nflag` is not (either may be
// None); with neither, the object's activity is `isActiveByDefault`.
class FlagHelperBhvr : public eng::Behaviour {
  public:
    bool isActiveByDefault = true;
    GameFlag flag = GameFlag::None;
    GameFlag nflag = GameFlag::None;

    void Awake() override { ShowOrHide(); }
    void ShowOrHide();
    // The user switched between the family and the classroom: decide again.
    void OnEducationalUserStateChanged() { ShowOrHide(); }
};

}  // namespace game
