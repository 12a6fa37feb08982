#include "game/progress/GameStateManager.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "game/progress/GooglePlayGameStateUpgrade.h"
#include "game/progress/iOSGameStateUpgrade.h"

namespace game {

GameStateManager::GameStateManager(IContentIOFactory& ioFactory, eng::DevicePlatform platform,
                                   std::filesystem::path legacyFolder) {
    IContentIO& contentIO = ioFactory.GetContentIO(GameStateIO::CONTENTIO_NAME);
    gameStateIO = std::make_unique<GameStateIO>(contentIO, DEFAULT_LEVEL);
    gameState = gameStateIO->LoadGameState();
    switch (gameStateIO->LastLoadFound()) {
        case SavedGameFound::None:
            if (platform == eng::DevicePlatform::Android || platform == eng::DevicePlatform::IPhone) {
                UpgradeFromEarlierGeneration(platform, legacyFolder);
                SaveOrLog("The first game");
            }
            break;
        case SavedGameFound::Unreadable:
        case SavedGameFound::OtherVersion:
            // Once the old text is safe in its copy, the new game takes its place, so
            // the next launch does not find the same text and copy it again.
            if (!gameStateIO->KeptAside().empty()) SaveOrLog("The new game that replaces the unusable save");
            break;
        case SavedGameFound::Valid:
            break;
    }
}

void GameStateManager::UpgradeFromEarlierGeneration(eng::DevicePlatform platform,
                                                    const std::filesystem::path& legacyFolder) {
    try {
        if (platform == eng::DevicePlatform::Android)
            GooglePlayGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(*gameState, legacyFolder);
        else
            iOSGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(*gameState, legacyFolder);
    } catch (const std::exception& e) {
        // The upgrade reports what it cannot read itself; this is the backstop, so
        // a half-done upgrade never stops start-up: the player gets the new game.
        eng::Log::Error(std::string("The earlier game's save could not be brought over: ") + e.what());
        *gameState = game::GameState(DEFAULT_LEVEL);
        gameState->SetFirstLaunch(true);
    }
}

void GameStateManager::SaveOrLog(const char* what) {
    try {
        Save();
    } catch (const std::exception& e) {
        eng::Log::Error(std::string(what) +
                        " could not be saved; it will be saved with the next save: " + e.what());
    }
}

void GameStateManager::Save() {
    gameStateIO->SaveGameState(*gameState);
}

void GameStateManager::ResetUserData() {
    // In place: every holder of the state sees the new game, and the next Save()
    // keeps it.
    *gameState = game::GameState(DEFAULT_LEVEL);
    gameState->SetFirstLaunch(true);
    gameStateIO->ResetUserData();
}

void GameStateManager::SetCurrentHatAndSave(std::optional<std::string> hatID) {
    if (gameState->CurrentHatID() == hatID) return;
    gameState->SetCurrentHatID(std::move(hatID));
    Save();
}

}  // namespace game
