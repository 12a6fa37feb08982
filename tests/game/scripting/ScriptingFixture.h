/*
 * Gives scripting tests a level to run in and reads back what their recording commands did. The
 * constructor registers the test types, empties the static journal and makes a new level's main
 * component the current one; the destructor unsets it. Commands then write to the journal while a
 * test raises events or runs frames, and the helpers filter that journal or list an event's
 * commands by label.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/TestRecorder.h"
#include "game/input/PMMainServices.h"

namespace scriptingtest {

// A running level (its main component) on the virtual clock; every test starts with an
// empty journal.
class ScriptingFixture : public ::testing::Test, public enginetest::EngineFixture {
  protected:
    ScriptingFixture() {
        scriptingtest::RegisterScriptingTestTypes();
        RecordingCommand::journal().clear();
        level = eng::GameObject::Create("level");
        game::PMMainServices::mainBehaviour = level->AddComponent<game::MainBehaviour>();
    }
    // The pointer is shared beyond this object, so left alone it would still refer to this test's
    // level afterwards.
    ~ScriptingFixture() override { game::PMMainServices::mainBehaviour = nullptr; }

    static std::vector<std::string>& Journal() { return RecordingCommand::journal(); }
    static std::vector<std::string> Runs() {
        std::vector<std::string> runs;
        for (const auto& line : Journal()) {
            if (line.rfind("run:", 0) == 0) runs.push_back(line.substr(4));
        }
        return runs;
    }
    // Works only for events whose commands all hold a RecordingCommand, because the cast is
    // unchecked. An event without a command list gives an empty result.
    static std::vector<std::string> Names(const game::EventManager& manager) {
        std::vector<std::string> names;
        if (manager.commandList()) {
            for (const auto& c : *manager.commandList())
                names.push_back(static_cast<RecordingCommand*>(c->GetTrigger())->label);
        }
        return names;
    }

    eng::GameObject* level = nullptr;
};

}  // namespace scriptingtest
