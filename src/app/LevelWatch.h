#pragma once

#include <string>
#include <vector>

#include "game/common/ILevelNavigationManager.h"

namespace app {

// What a level run learns from the level navigation while it runs: the levels completed, in
// order, and whether the level failed to load before it was completed.
struct LevelWatch {
    std::vector<std::string> completions;
    bool failed = false;
    int completedSubscription = 0;
    int failedSubscription = 0;

    bool completed() const { return !completions.empty(); }
    const std::string& completedLevel() const { return completions.front(); }

    void Subscribe() {
        auto* navigation = game::ILevelNavigationManager::Instance();
        if (!navigation) return;
        completedSubscription = navigation->LevelCompletedEvent().Subscribe(
            [this](game::ILevelNavigationManager&, game::LevelCompletedEventArgs& args) {
                completions.push_back(args.levelID);
            });
        // Once the level is completed, a way on that is not built yet (the next level's scene)
        // is no failure of the level: the completion is saved and the player stays.
        failedSubscription = navigation->LevelLoadFailedEvent().Subscribe(
            [this](game::ILevelNavigationManager&, game::LevelLoadFailedEventArgs&) {
                if (!completed()) failed = true;
            });
    }
    void Unsubscribe() {
        auto* navigation = game::ILevelNavigationManager::Instance();
        if (!navigation) return;
        navigation->LevelCompletedEvent().Unsubscribe(completedSubscription);
        navigation->LevelLoadFailedEvent().Unsubscribe(failedSubscription);
    }
};

}  // namespace app
