#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "game/scripting/CommandTrigger.h"
#include "game/scripting/EventConditionChecker.h"
#include "game/scripting/GameObjectCommand.h"
#include "game/scripting/GameObjectsCommandHolder.h"
#include "game/scripting/ScriptableCommandDef.h"

namespace game {

// The command kinds, object-command kinds and checker kinds by class name. A kind is built
// once its class is registered (ICEFALL_REFLECT) under the member's name and derives from
// CommandTrigger (GameObjectCommand, EventConditionChecker): adding a kind is one class
// plus its registration, and a kind named in a file whose class is not built is reported,
// never guessed.
class CommandKinds {
  public:
    using CommandType = ScriptableCommandDef::CommandType;
    using ConditionType = CommandTrigger::EventConditionType;
    using ObjectCommandType = GameObjectsCommandHolder::GameObjectCommandType;

    static const char* NameOf(CommandType type);
    static const char* NameOf(ConditionType type);
    static const char* NameOf(ObjectCommandType type);
    // The kind whose class is named `className`, or none.
    static std::optional<CommandType> CommandTypeOf(std::string_view className);
    static std::optional<ConditionType> ConditionTypeOf(std::string_view className);
    static std::optional<ObjectCommandType> ObjectCommandTypeOf(std::string_view className);
    // A new default command object or checker of that kind; null when its class is not
    // built (or None).
    static std::shared_ptr<CommandTrigger> Create(CommandType type);
    static std::shared_ptr<EventConditionChecker> Create(ConditionType type);
    static std::shared_ptr<GameObjectCommand> Create(ObjectCommandType type);
};

}  // namespace game
