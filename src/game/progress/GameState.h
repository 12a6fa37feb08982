#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/progress/FlagMap.h"
#include "game/progress/IGameState.h"

namespace game {

// The player's progress in memory. A new game has its start level unlocked and nothing else.
class GameState : public IGameState {
  public:
    explicit GameState(std::string currentLevel);

    bool FirstLaunch() const override { return firstLaunch_; }
    void SetFirstLaunch(bool firstLaunch) override { firstLaunch_ = firstLaunch; }

    const std::string& CurrentLevel() const override { return currentLevel; }
    void SetCurrentLevel(std::string levelID) override { currentLevel = std::move(levelID); }

    void SetLevelUnblocked(const std::string& levelID, bool unblocked) override {
        unblockedLevels.Set(levelID, unblocked);
    }
    bool IsLevelUnblocked(const std::string& levelID) const override { return unblockedLevels.Get(levelID); }
    void SetLevelCompleted(const std::string& levelID, bool completed) override {
        completedLevels.Set(levelID, completed);
    }
    bool IsLevelCompleted(const std::string& levelID) const override { return completedLevels.Get(levelID); }

    const std::optional<std::string>& CurrentHatID() const override { return currentHatID; }
    // Plain: the hat is written with the next save (the legacy upgrade sets it before its own).
    void SetCurrentHatID(std::optional<std::string> hatID) override { currentHatID = std::move(hatID); }

    void SetHatUnblocked(const std::string& hatID, bool unblocked) override {
        unblockedHats.Set(hatID, unblocked);
    }
    bool IsHatUnblocked(const std::string& hatID) const override { return unblockedHats.Get(hatID); }
    const FlagMap& UnblockedHats() const override { return unblockedHats; }

    std::int64_t DateFirstLaunchInMS() const override { return dateFirstLaunchInMS_; }
    void SetDateFirstLaunchInMS(std::int64_t ms) override { dateFirstLaunchInMS_ = ms; }

    const FlagMap& UnblockedLevels() const { return unblockedLevels; }
    const FlagMap& CompletedLevels() const { return completedLevels; }
    // Replace the whole map: what was there before (the start level's entry included) is gone.
    void InitUnblockedLevels(FlagMap map) { unblockedLevels = std::move(map); }
    void InitCompletedLevels(FlagMap map) { completedLevels = std::move(map); }
    void InitUnblockedHats(FlagMap map) { unblockedHats = std::move(map); }

  private:
    std::string currentLevel;
    FlagMap unblockedLevels;
    FlagMap completedLevels;
    std::optional<std::string> currentHatID;
    FlagMap unblockedHats;
    bool firstLaunch_ = false;
    std::int64_t dateFirstLaunchInMS_ = 0;
};

}  // namespace game
