#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/progress/FlagMap.h"

namespace game {

// The player's progress: current level, unlocked and completed levels, the worn hat and the
// unlocked hats. Changed in place by its users, written as a whole on each save.
class IGameState {
  public:
    virtual ~IGameState() = default;

    // True when no valid saved game was found at load.
    virtual bool FirstLaunch() const = 0;
    virtual void SetFirstLaunch(bool firstLaunch) = 0;

    virtual const std::string& CurrentLevel() const = 0;
    virtual void SetCurrentLevel(std::string levelID) = 0;

    virtual void SetLevelUnblocked(const std::string& levelID, bool unblocked) = 0;
    virtual bool IsLevelUnblocked(const std::string& levelID) const = 0;
    virtual void SetLevelCompleted(const std::string& levelID, bool completed) = 0;
    virtual bool IsLevelCompleted(const std::string& levelID) const = 0;

    // The worn hat; std::nullopt when none is worn (a new game).
    virtual const std::optional<std::string>& CurrentHatID() const = 0;
    virtual void SetCurrentHatID(std::optional<std::string> hatID) = 0;

    virtual void SetHatUnblocked(const std::string& hatID, bool unblocked) = 0;
    virtual bool IsHatUnblocked(const std::string& hatID) const = 0;
    virtual const FlagMap& UnblockedHats() const = 0;

    // Carried through load and save unchanged; nothing in the game sets or reads it otherwise.
    // 64-bit: a time in milliseconds does not fit 32 bits.
    virtual std::int64_t DateFirstLaunchInMS() const = 0;
    virtual void SetDateFirstLaunchInMS(std::int64_t ms) = 0;
};

}  // namespace game
