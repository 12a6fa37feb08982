// A command with a delay or a repeat goes from its event to the level's scheduler: it does not
// run during the raise, runs from the scheduler with the raise's own parameters, and keeps
// working once its event and definition are gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptingFixture.h"
#include "game/scripting/AsyncCommandsManager.h"
#include "game/scripting/EventManager.h"

namespace {

using ScheduledDispatchTest = scriptingtest::ScriptingFixture;

TEST_F(ScheduledDispatchTest, ADelayedCommandRunsFromTheLevelsSchedulerAfterItsEventIsGone) {
    auto manager = std::make_shared<game::EventManager>();
    auto trigger = scriptingtest::Recording("blink");
    auto command = scriptingtest::Command(trigger, true, "blink_a");
    command->def.delay = 0.5f;
    command->def.frequency = 0.25f;
    manager->AddCommand(command);
    manager->Trigger(std::make_shared<const game::EventParameterMap>(
        game::EventParameterMap{{"factor", game::EventParameter(0.5f)}}));

    EXPECT_EQ(Journal(), (std::vector<std::string>{"pre:blink"})) << "nothing runs during the raise";
    const game::AsyncCommandsManager* scheduler = game::PMMainServices::mainBehaviour->asyncCommands();
    ASSERT_NE(scheduler, nullptr);
    ASSERT_EQ(scheduler->commandsList().size(), 1u);
    EXPECT_EQ(scheduler->commandsList().front().name, "blink_a");
    EXPECT_TRUE(manager->HasListeners()) << "a once command with a repeat stays on its event";

    // The event, the definition and the level data's own handle go; the run goes on.
    manager.reset();
    command.reset();
    trigger.reset();
    runtime.RunFrames(60);  // 1 s: the first run at 0.5 s, then every 0.25 s
    EXPECT_EQ(Runs(), (std::vector<std::string>{"blink", "blink", "blink"}));
}

}  // namespace
