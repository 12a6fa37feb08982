#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/services/GameFlag.h"

namespace game {

// Shows its object when any of `flags` is set and none of `nflags` is; with both lists
// empty, the object's activity is `isActiveByDefault`.
class MultipleFlagsHelperBhvr : public eng::Behaviour {
  public:
    bool isActiveByDefault = true;
    std::vector<GameFlag> flags;
    std::vector<GameFlag> nflags;

    void Awake() override { ShowOrHide(); }
    void ShowOrHide();
    void OnEducationalUserStateChanged() { ShowOrHide(); }

    // Some flag of the list is set in this edition.
    static bool ListContainsActiveFlag(const std::vector<GameFlag>& flagsToCheck);
    static bool ListContainsFlag(const std::vector<GameFlag>& flagsToCheck, GameFlag gameFlag);
};

}  // namespace game
