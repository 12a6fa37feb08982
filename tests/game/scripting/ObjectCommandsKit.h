#pragma once

// Helpers for the object-command tests: a recording object command, holders and
// definitions built in code, and objects placed in the running level.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ScriptingFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "game/scripting/EventManager.h"
#include "game/scripting/GameObjectCommand.h"
#include "game/scripting/GameObjectFinder.h"
#include "game/scripting/GameObjectsCommandHolder.h"
#include "game/scripting/ScriptableCommand.h"

namespace objectcommandstest {

// Writes "pre:<target name>" and "run:<target name>" into the scripting journal.
class RecordingObjectCommand : public game::GameObjectCommand {
  public:
    void PreTrigger(eng::GameObject* go, const game::EventParameters&, const game::TriggerEvent&) override {
        scriptingtest::RecordingCommand::journal().push_back("pre:" + (go ? go->name : std::string("-")));
    }
    void Trigger(eng::GameObject* go, const game::EventParameters&, const game::TriggerEvent&) override {
        scriptingtest::RecordingCommand::journal().push_back("run:" + (go ? go->name : std::string("-")));
    }
};

inline std::shared_ptr<game::GameObjectsCommandHolder> Holder(
    game::GameObjectFinder finder, std::shared_ptr<game::GameObjectCommand> command) {
    auto holder = std::make_shared<game::GameObjectsCommandHolder>();
    holder->goFinder = std::move(finder);
    holder->command = std::move(command);
    return holder;
}

inline game::GameObjectFinder Named(std::string name, bool isPrefix = false) {
    return game::GameObjectFinder(nullptr, std::move(name), isPrefix);
}

// A definition of `trigger`, run once unless it repeats.
inline std::shared_ptr<game::ScriptableCommand> Definition(std::shared_ptr<game::CommandTrigger> trigger,
                                                           float delay = 0.0f, float frequency = 0.0f,
                                                           const std::string& name = {}) {
    game::ScriptableCommandDef def;
    def.trigger = std::move(trigger);
    def.delay = delay;
    def.frequency = frequency;
    def.commandName = name;
    return std::make_shared<game::ScriptableCommand>(std::move(def));
}

// An event holding that one definition.
inline std::shared_ptr<game::EventManager> Event(std::shared_ptr<game::CommandTrigger> trigger,
                                                 float delay = 0.0f, float frequency = 0.0f,
                                                 const std::string& name = {}) {
    auto event = std::make_shared<game::EventManager>();
    event->AddCommand(Definition(std::move(trigger), delay, frequency, name));
    return event;
}

inline game::EventParameters Parameters(game::EventParameterMap map) {
    return std::make_shared<const game::EventParameterMap>(std::move(map));
}

// The scripting fixture (a running level on the virtual clock, 60 frames a second) plus
// objects placed in it.
class ObjectCommandsFixture : public scriptingtest::ScriptingFixture {
  protected:
    ~ObjectCommandsFixture() override { eng::Time::SetTimeScale(1.0f); }

    static eng::GameObject* Place(const std::string& name, eng::Vector3 position = {},
                                  eng::GameObject* parent = nullptr) {
        eng::GameObject* go = eng::GameObject::Create(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->transform().localPosition = position;
        return go;
    }
    // Frames for `seconds` of unscaled time.
    void Advance(double seconds) { runtime.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

}  // namespace objectcommandstest
