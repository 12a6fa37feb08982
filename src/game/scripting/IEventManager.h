#pragma once

#include <memory>
#include <string_view>

#include "game/scripting/EventParameter.h"

namespace game {

class ScriptableCommand;

// One named event of an object or a level: its commands, run in order when it is raised.
// Managers are held by shared_ptr (an object's event fields, and scheduled runs through a
// weak_ptr), so a run that outlives its object finds the manager gone instead of freed.
class IEventManager {
  public:
    virtual ~IEventManager() = default;
    virtual void AddCommand(std::shared_ptr<ScriptableCommand> command) = 0;
    virtual void RemoveCommand(const std::shared_ptr<ScriptableCommand>& command) = 0;
    virtual bool HasListeners() const = 0;
    virtual void Trigger(const EventParameters& parameters) = 0;
    virtual void Clear() = 0;
    virtual void Dispose() = 0;
    // The first command of that name, or null.
    virtual std::shared_ptr<ScriptableCommand> GetCommandByName(std::string_view commandName) const = 0;
};

// The event a command was raised by, as a command (now or in a later scheduled run) sees it.
using TriggerEvent = std::weak_ptr<IEventManager>;

}  // namespace game
