#pragma once

#include <memory>

#include "game/scripting/EventManager.h"

namespace game {

// The level's events: `onRestart`, raised once each time a level scene starts with
// "RESTART_COUNT" (0 on the first play).
class LevelEvents {
  public:
    EventManager& OnRestart();

    void Dispose();
    void DisposeOfAllImportedCommands();
    void OnValidate();

    std::shared_ptr<EventManager> onRestart;
};

}  // namespace game
