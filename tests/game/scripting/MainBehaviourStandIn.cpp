// A stand-in for the level's main component while its scheduler is built on its own branch:
// it records what commands hand to the scheduler. This file goes when the real MainBehaviour
// and AsyncCommandsManager join this program; the tests elsewhere in this folder only rely on
// what any scheduler does (nothing scheduled runs during the raise).
#include <gtest/gtest.h>

#include "ScriptingFixture.h"
#include "game/input/PMMainServices.h"

namespace scriptingtest {

std::vector<ScheduledRun>& ScheduledRuns() {
    static std::vector<ScheduledRun> runs;
    return runs;
}

}  // namespace scriptingtest

namespace game {

class AsyncCommandsManager {};

MainBehaviour::MainBehaviour() = default;
MainBehaviour::~MainBehaviour() = default;

void MainBehaviour::CallCommandAsync(Callback callback, CommandTrigger& trigger, float delay, float frequency,
                                     EventParameters parameters, TriggerEvent triggerEvent,
                                     const std::string& commandName) {
    scriptingtest::ScheduledRuns().push_back({std::move(callback), &trigger, delay, frequency,
                                              std::move(parameters), std::move(triggerEvent), commandName});
}
void MainBehaviour::StopCommand(const std::string&, bool) {}
eng::RoutineHandle MainBehaviour::StartCoroutineDelegate(CoroutineMethod) {
    return {};
}
void MainBehaviour::Awake() {
    PMMainServices::mainBehaviour = this;
}
void MainBehaviour::Start() {}
void MainBehaviour::Update() {}
void MainBehaviour::OnApplicationPause(bool) {}
void MainBehaviour::OnApplicationQuit() {}
void MainBehaviour::OnDestroy() {}

}  // namespace game

namespace {

using ScheduledDispatchTest = scriptingtest::ScriptingFixture;

// What the scheduler is handed; its own tests cover what it then does.
TEST_F(ScheduledDispatchTest, ADelayedCommandHandsItsRunToTheLevelsScheduler) {
    auto manager = std::make_shared<game::EventManager>();
    auto trigger = scriptingtest::Recording("blink");
    auto command = scriptingtest::Command(trigger, true, "blink_a");
    command->def.delay = 0.5f;
    command->def.frequency = 0.25f;
    manager->AddCommand(command);
    auto parameters = std::make_shared<const game::EventParameterMap>(
        game::EventParameterMap{{"factor", game::EventParameter(0.5f)}});
    manager->Trigger(parameters);

    ASSERT_EQ(scriptingtest::ScheduledRuns().size(), 1u);
    const auto& run = scriptingtest::ScheduledRuns()[0];
    EXPECT_EQ(run.trigger, trigger.get());
    EXPECT_EQ(run.delay, 0.5f);
    EXPECT_EQ(run.frequency, 0.25f);
    EXPECT_EQ(run.commandName, "blink_a");
    EXPECT_EQ(run.parameters, parameters) << "the raise's own parameters, shared";
    EXPECT_EQ(run.triggerEvent.lock(), manager);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"pre:blink"}));

    // The run still works once its event, its definition and the level data are gone.
    manager.reset();
    command.reset();
    std::weak_ptr<scriptingtest::RecordingCommand> alive = trigger;
    trigger.reset();
    ASSERT_FALSE(alive.expired()) << "the scheduled run holds its command object";
    run.callback(run.parameters, run.triggerEvent);
    EXPECT_EQ(Runs(), (std::vector<std::string>{"blink"}));
}

TEST_F(ScheduledDispatchTest, AOnceCommandWithAFrequencyStartsAnotherRunAtEveryRaise) {
    auto manager = std::make_shared<game::EventManager>();
    auto command = scriptingtest::Command(scriptingtest::Recording("glow"), /*once=*/true, "glow");
    command->def.frequency = 0.5f;
    manager->AddCommand(command);
    manager->Trigger(nullptr);
    manager->Trigger(nullptr);
    EXPECT_EQ(scriptingtest::ScheduledRuns().size(), 2u);
    EXPECT_TRUE(manager->HasListeners());
}

}  // namespace
