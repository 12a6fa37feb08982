#pragma once

#include <memory>
#include <string>

#include "game/scripting/EventParameter.h"
#include "game/scripting/IEventManager.h"
#include "game/scripting/ScriptableCommandDef.h"

namespace game {

class ICommand {
  public:
    virtual ~ICommand() = default;
    virtual void Trigger(const EventParameters& parameters, const TriggerEvent& triggerEvent) = 0;
    virtual bool TriggerOnce() const = 0;
    virtual bool DuplicateInClonesAndSplits() const = 0;
};

// One entry of an event's list: its definition and, through it, the (shared) command object.
class ScriptableCommand : public ICommand {
  public:
    explicit ScriptableCommand(ScriptableCommandDef defArg) : def(std::move(defArg)) {}

    // Runs the command now, or hands its run to the level's scheduler when it has a delay
    // or a frequency. Nothing runs outside a level, or when the definition's flags say no.
    // The event manager has already asked ConditionsAreMet.
    void Trigger(const EventParameters& parameters, const TriggerEvent& triggerEvent) override;
    // The command object's checker; false for a definition without a command object.
    bool ConditionsAreMet(const EventParameters& parameters) const;
    // Repeats: the frequency is not within 0.001 of 0.
    bool HasFrequency() const;
    bool TriggerOnce() const override { return def.triggerOnce; }
    bool DuplicateInClonesAndSplits() const override { return def.duplicateInClonesAndSplits; }
    const std::string& commandName() const { return def.commandName; }
    CommandTrigger* GetTrigger() const { return def.trigger.get(); }
    // Ends what the command object's scheduled runs started.
    void Dispose();
    // Repetition is the definition's and does not change at run time.
    void RemoveFrequency() {}
    // Keeps the command object in step with `globalCommandType` (a default object of that
    // kind when there is none or one of another kind), then the object's checker; an
    // object-command holder's command class goes into `childCommandType`.
    void OnValidate();

    ScriptableCommandDef def;
    // Marks a command added by an import from an XML description (none in this build).
    bool importedFromXML = false;
};

}  // namespace game
