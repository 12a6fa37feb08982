#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/DevicePlatform.h"
#include "game/progress/GameState.h"
#include "game/progress/GameStateIO.h"
#include "game/progress/IContentIOFactory.h"
#include "game/progress/IGameStateManager.h"
#include "game/progress/LegacyFiles.h"

namespace game {

// Loads the saved game once, at creation, and keeps it for the run.
//
// With no save at all (a fresh install, or after a reset) on an Android or iOS device, the
// save the earlier generation of the game left there is brought over and the result saved at
// once. A save that is there but cannot be used is kept aside (see GameStateIO) and the new
// game saved at once in its place; the upgrade is not run then: the store held a save of this
// game, so an earlier generation's file is older than what the player lost.
//
// Creation never throws for storage: a save that fails here is logged and the game goes on
// with the state in memory, written by the next Save().
class GameStateManager : public IGameStateManager {
  public:
    static constexpr const char* DEFAULT_LEVEL = "FunMammothIntro";

    explicit GameStateManager(IContentIOFactory& ioFactory,
                              eng::DevicePlatform platform = eng::DevicePlatforms::Current(),
                              std::filesystem::path legacyFolder = LegacyFiles::GetRootFolder());

    IGameState& GameState() override { return *gameState; }
    void Save() override;
    void ResetUserData() override;
    void SetCurrentHatAndSave(std::optional<std::string> hatID) override;

  private:
    void UpgradeFromEarlierGeneration(eng::DevicePlatform platform,
                                      const std::filesystem::path& legacyFolder);
    // Save() for creation: a failure is logged, never thrown.
    void SaveOrLog(const char* what);

    std::unique_ptr<GameStateIO> gameStateIO;
    std::unique_ptr<game::GameState> gameState;
};

}  // namespace game
