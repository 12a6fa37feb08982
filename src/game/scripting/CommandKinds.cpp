/*
 * Translates between kind enums, class names and new objects, using three name tables indexed by
 * enum value. The same tables fill the engine's enum names during static initialization, so level
 * files and the lookups here share one spelling. Create goes from kind to name to registered type
 * to object, and gives null when a step fails.
 */
#include "game/scripting/CommandKinds.h"

#include <iterator>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/TypeRegistry.h"

namespace game {

namespace {

using CommandType = ScriptableCommandDef::CommandType;
using ConditionType = CommandTrigger::EventConditionType;
using ObjectCommandType = GameObjectsCommandHolder::GameObjectCommandType;

// The position of a name is its enum value, and the casts below rely on that in both directions.
// Inserting or reordering names here without the same change in the enum would shift the meaning
// of the kinds after that point.
constexpr const char* kCommandNames[] = {
    "GameObjectsCommandHolder",
    "AchievementCommand",
    "ActivateGameObjectCommand",
    "CameraZoomCommand",
    "ChangeTimeCommand",
    "CinematicModeCommand",
    "HintModeCommand",
    "LevelCompletedCommand",
    "SetNextCurrentLevelCommand",
    "ShowLevelFailedCommand",
    "SoundFXCommand",
    "StopCommandCommand",
    "ViewportShakeCommand",
    "AnalyticsEventCommand",
    "ShowHatSelectMenuCommand",
    "ShowRatingDialogCommand",
    "UnlockAndSetCurrentLevelCommand",
};
// Indexed by GameObjectCommandType under the same rule; a class named here must derive from
// GameObjectCommand to be built.
constexpr const char* kObjectCommandNames[] = {
    "AddHideBehaviourCommand",
    "AnimationCommand",
    "ChangeAlphaCommand",
    "ChangeBodyTypeCommand",
    "ChangeHatCommand",
    "ChangeTravelerStateCommand",
    "DeactivateGameObjectCommand",
    "MoveToCommand",
    "OffsetPositionCommand",
    "ScaleCommand",
    "SetAngularVelocityCommand",
    "SetVelocityCommand",
    "ShowHideCommand",
    "SoundFXOnGameObjectCommand",
    "ToggleBehaviourCommand",
    "ReplacePreSlicedLinesCommand",
};
// Follows CommandTrigger::EventConditionType, 0 to 4. None is a name that files may use but stands
// for no checker, so ConditionTypeOf and Create leave it out.
constexpr const char* kConditionNames[] = {
    "None",
    "CollisionEventConditionChecker",
    "OnRestartEventConditionChecker",
    "ResizeEventConditionChecker",
    "AppleTVEnterSliceModeEventConditionChecker",
};
constexpr int kCommandCount = static_cast<int>(std::size(kCommandNames));
constexpr int kObjectCommandCount = static_cast<int>(std::size(kObjectCommandNames));
constexpr int kConditionCount = static_cast<int>(std::size(kConditionNames));

// Level files name the members as strings.
const bool kEnumsRegistered = [] {
    // The name arrays are constexpr, so they are ready before this initializer runs, whatever the
    // order of static initialization.
    auto& commands = eng::EnumNames<CommandType>::table();
    for (int i = 0; i < kCommandCount; ++i)
        commands.emplace_back(kCommandNames[i], static_cast<CommandType>(i));
    auto& objectCommands = eng::EnumNames<ObjectCommandType>::table();
    for (int i = 0; i < kObjectCommandCount; ++i)
        objectCommands.emplace_back(kObjectCommandNames[i], static_cast<ObjectCommandType>(i));
    auto& conditions = eng::EnumNames<ConditionType>::table();
    for (int i = 0; i < kConditionCount; ++i)
        conditions.emplace_back(kConditionNames[i], static_cast<ConditionType>(i));
    return true;
}();

// Gives null when the name is not registered, its type has no create function, or the object made
// is not a Base. In the last case the unique_ptr still owns the object and destroys it.
template <class Base>
std::shared_ptr<Base> CreateNamed(const char* name) {
    const eng::TypeInfo* info = eng::TypeRegistry::Find(std::string_view(name));
    if (!info || !info->create) return nullptr;
    std::unique_ptr<eng::Object> made = info->create();
    auto* typed = dynamic_cast<Base*>(made.get());
    if (!typed) return nullptr;
    // The unique_ptr lets go only once the cast has succeeded, and the shared_ptr takes over at
    // once, so the object has one owner at a time.
    made.release();
    return std::shared_ptr<Base>(typed);
}

}  // namespace

const char* CommandKinds::NameOf(CommandType type) {
    const int i = static_cast<int>(type);
    // The range test keeps a stray integer cast to the enum from reading outside the table: with
    // 17 names, 16 is the last valid value and 17 gives "?".
    return i >= 0 && i < kCommandCount ? kCommandNames[i] : "?";
}

const char* CommandKinds::NameOf(ConditionType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kConditionCount ? kConditionNames[i] : "?";
}

const char* CommandKinds::NameOf(ObjectCommandType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kObjectCommandCount ? kObjectCommandNames[i] : "?";
}

std::optional<CommandType> CommandKinds::CommandTypeOf(std::string_view className) {
    for (int i = 0; i < kCommandCount; ++i) {
        if (className == kCommandNames[i]) return static_cast<CommandType>(i);
    }
    return std::nullopt;
}

std::optional<ConditionType> CommandKinds::ConditionTypeOf(std::string_view className) {
    // Starts at 1 so that the text "None" yields no kind.
    for (int i = 1; i < kConditionCount; ++i) {
        if (className == kConditionNames[i]) return static_cast<ConditionType>(i);
    }
    return std::nullopt;
}

std::optional<ObjectCommandType> CommandKinds::ObjectCommandTypeOf(std::string_view className) {
    for (int i = 0; i < kObjectCommandCount; ++i) {
        if (className == kObjectCommandNames[i]) return static_cast<ObjectCommandType>(i);
    }
    return std::nullopt;
}

std::shared_ptr<CommandTrigger> CommandKinds::Create(CommandType type) {
    return CreateNamed<CommandTrigger>(NameOf(type));
}

std::shared_ptr<EventConditionChecker> CommandKinds::Create(ConditionType type) {
    if (type == ConditionType::None) return nullptr;
    return CreateNamed<EventConditionChecker>(NameOf(type));
}

std::shared_ptr<GameObjectCommand> CommandKinds::Create(ObjectCommandType type) {
    return CreateNamed<GameObjectCommand>(NameOf(type));
}

}  // namespace game
