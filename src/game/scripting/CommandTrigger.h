#pragma once

#include <memory>
#include <string>

#include "engine/core/ReadContext.h"
#include "engine/core/SharedAsset.h"
#include "game/scripting/EventConditionChecker.h"
#include "game/scripting/EventParameter.h"
#include "game/scripting/IEventManager.h"

namespace game {

// The command object of a scripted command: what it does. A shared data asset: the
// definitions of several events, and the clones and pieces of an object, may refer to the
// same one, so state it keeps between calls is shared by all of them. Each kind is one class
// plus its registration; nothing switches over kinds.
class CommandTrigger : public eng::SharedAsset {
  public:
    // Which checker class `conditionChecker` must be (by its class name).
    enum class EventConditionType {
        None = 0,
        CollisionEventConditionChecker = 1,
        OnRestartEventConditionChecker = 2,
        ResizeEventConditionChecker = 3,
        AppleTVEnterSliceModeEventConditionChecker = 4,
    };

    EventConditionType eventConditionType = EventConditionType::None;
    // A shared asset like the command object itself (several commands may use one checker).
    std::shared_ptr<EventConditionChecker> conditionChecker;

    // At once when the command is dispatched, even when its run waits: captures state or
    // loads defaults.
    virtual void PreTrigger(const EventParameters& parameters, const TriggerEvent& triggerEvent) = 0;
    // The command's work: now, or later and possibly again and again from the level's
    // scheduler. Targets and parameter objects may be gone by then.
    virtual void Trigger(const EventParameters& parameters, const TriggerEvent& triggerEvent) = 0;
    virtual bool ForceAsync() const = 0;
    virtual bool AvoidFrequency() const = 0;
    // Ends what scheduled runs started (a stop by name).
    virtual void Stop() = 0;
    // The checker's answer; true without one.
    virtual bool ConditionsAreMet(const EventParameters& parameters);
    // Keeps the checker in step with `eventConditionType`: none for None, else a default
    // checker of that class when there is none or one of another class.
    virtual void OnValidate();
    // The load-time form of OnValidate for a kind's own fields, once a definition naming
    // this command object has been read: fills in what may be left out and fails (ctx.Fail)
    // on what disagrees. Nothing by default.
    virtual void OnLoaded(eng::ReadContext& ctx);
    // For a kind that holds a further command object: that object's class name, else "".
    virtual std::string ChildCommandType() const { return {}; }
};

}  // namespace game
