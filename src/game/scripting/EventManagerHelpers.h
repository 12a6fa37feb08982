#pragma once

#include <memory>

#include "game/scripting/EventManager.h"

namespace game {

// Helpers for the event fields of objects and levels; each accepts an absent manager.
class EventManagerHelpers {
  public:
    // The manager, or a new empty one when it is absent (callers store the result back).
    static std::shared_ptr<EventManager> EnsureEventManager(
        const std::shared_ptr<EventManager>& eventManager);
    // Drops the manager's commands (callers then set their field to absent).
    static void Dispose(const std::shared_ptr<EventManager>& eventArg);
    static void ClearEvent(const std::shared_ptr<EventManager>& eventArg);
    static void DisposeOfImportedCommands(const std::shared_ptr<EventManager>& eventArg);
    static void CleanEventBeforeSplit(const std::shared_ptr<EventManager>& eventArg);
    static void OnValidate(const std::shared_ptr<EventManager>& eventArg);
};

}  // namespace game
