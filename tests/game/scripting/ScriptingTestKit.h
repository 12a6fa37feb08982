#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflect.h"
#include "game/scripting/CommandTrigger.h"
#include "game/scripting/EventManager.h"
#include "game/scripting/GameObjectEvents.h"
#include "game/scripting/LevelEvents.h"
#include "game/scripting/MainBehaviour.h"
#include "game/scripting/ScriptableCommand.h"

namespace scriptingtest {

// A command object that writes "pre:<label>" and "run:<label>" into `journal` and may do
// something more while it runs (raise its event again, throw, clear...).
class RecordingCommand : public game::CommandTrigger {
  public:
    std::string label;
    std::function<void(const game::EventParameters&, const game::TriggerEvent&)> onRun;

    static std::vector<std::string>& journal() {
        static std::vector<std::string> lines;
        return lines;
    }

    void PreTrigger(const game::EventParameters&, const game::TriggerEvent&) override {
        journal().push_back("pre:" + label);
    }
    void Trigger(const game::EventParameters& p, const game::TriggerEvent& e) override {
        journal().push_back("run:" + label);
        if (onRun) onRun(p, e);
    }
    bool ForceAsync() const override { return false; }
    bool AvoidFrequency() const override { return false; }
    void Stop() override { journal().push_back("stop:" + label); }
};

// A component carrying an object's and a level's events, read from scene files.
class EventsHolder : public eng::Behaviour {
  public:
    game::GameObjectEvents events;
    game::LevelEvents levelEvents;
};

// The recording command is registered under a command kind that no level of this build
// uses, so files can name it like any built kind.
inline constexpr const char* kRecordingKind = "ShowRatingDialogCommand";

inline void RegisterScriptingTestTypes() {
    static const bool once = [] {
        eng::TypeRegistry::Register<RecordingCommand, game::CommandTrigger>(
            kRecordingKind,
            +[](eng::TypeBuilder<RecordingCommand>& type) { type.Field("label", &RecordingCommand::label); });
        eng::TypeRegistry::Register<EventsHolder, eng::Behaviour>(
            "EventsHolder", +[](eng::TypeBuilder<EventsHolder>& type) {
                type.Field("events", &EventsHolder::events).Field("levelEvents", &EventsHolder::levelEvents);
            });
        return true;
    }();
    (void)once;
}

inline std::shared_ptr<RecordingCommand> Recording(const std::string& label) {
    auto command = std::make_shared<RecordingCommand>();
    command->label = label;
    return command;
}

inline std::shared_ptr<game::ScriptableCommand> Command(std::shared_ptr<game::CommandTrigger> trigger,
                                                        bool once = true, const std::string& name = {}) {
    game::ScriptableCommandDef def;
    def.trigger = std::move(trigger);
    def.triggerOnce = once;
    def.commandName = name;
    return std::make_shared<game::ScriptableCommand>(std::move(def));
}

}  // namespace scriptingtest
