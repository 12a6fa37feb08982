#pragma once

#include <memory>
#include <string>

#include "game/scripting/CommandTrigger.h"
#include "game/scripting/GameObjectCommand.h"
#include "game/scripting/GameObjectFinder.h"

namespace game {

// The command kind that acts on objects of the level: its finder finds the targets and its
// object command acts on each, in the finder's order. The targets are found anew at
// dispatch and at each run, so a delayed or repeating run acts on the objects there then.
class GameObjectsCommandHolder : public CommandTrigger {
  public:
    // The object-command kinds; each member is the class name of its object command.
    enum class GameObjectCommandType {
        AddHideBehaviourCommand = 0,
        AnimationCommand = 1,
        ChangeAlphaCommand = 2,
        ChangeBodyTypeCommand = 3,
        ChangeHatCommand = 4,
        ChangeTravelerStateCommand = 5,
        DeactivateGameObjectCommand = 6,
        MoveToCommand = 7,
        OffsetPositionCommand = 8,
        ScaleCommand = 9,
        SetAngularVelocityCommand = 10,
        SetVelocityCommand = 11,
        ShowHideCommand = 12,
        SoundFXOnGameObjectCommand = 13,
        ToggleBehaviourCommand = 14,
        ReplacePreSlicedLinesCommand = 15,
    };

    GameObjectCommandType commandType = GameObjectCommandType::AddHideBehaviourCommand;
    std::shared_ptr<GameObjectCommand> command;
    GameObjectFinder goFinder;

    // Both throw std::runtime_error when the finder names no target.
    void PreTrigger(const EventParameters& parameters, const TriggerEvent& triggerEvent) override;
    void Trigger(const EventParameters& parameters, const TriggerEvent& triggerEvent) override;
    bool ForceAsync() const override { return false; }
    bool AvoidFrequency() const override { return false; }
    void Stop() override {}

    // The checker, then a default object command of `commandType` when there is none or
    // one of another kind.
    void OnValidate() override;
    // `commandType` may be left out (taken from `command`) and must agree with it when
    // written; written alone it gets a default command of that kind. The finder must name
    // a target.
    void OnLoaded(eng::ReadContext& ctx) override;
    std::string ChildCommandType() const override;

    // `commandType` as a level file writes it (remembered, so the load can check it).
    GameObjectCommandType GetCommandType() const { return commandType; }
    void SetCommandTypeFromFile(GameObjectCommandType type);

  private:
    template <class Call>
    void ForEachTarget(const EventParameters& parameters, Call call);

    bool commandTypeWritten = false;
};

}  // namespace game
