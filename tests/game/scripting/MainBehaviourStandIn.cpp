// A stand-in for the level's main component while its scheduler is built on its own branch:
// it records what commands hand to the scheduler. This file goes when the real MainBehaviour
// and AsyncCommandsManager join this program; the tests elsewhere in this folder only rely on
// what any scheduler does (nothing scheduled runs during the raise).
#include <gtest/gtest.h>

#include "ScriptingTestKit.h"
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

void MainBehaviour::CallCommandAsync(Callback callback, CommandTrigger& trigger, float delay,
                                                   float frequency, EventParameters parameters,
                                                   TriggerEvent triggerEvent, const std::string& commandName) {
    scriptingtest::ScheduledRuns().push_back({std::move(callback), &trigger, delay, frequency, std::move(parameters),
                                              std::move(triggerEvent), commandName});
}
void MainBehaviour::StopCommand(const std::string&, bool) {}
eng::RoutineHandle MainBehaviour::StartCoroutineDelegate(CoroutineMethod) { return {}; }
void MainBehaviour::Awake() { PMMainServices::mainBehaviour = this; }
void MainBehaviour::Start() {}
void MainBehaviour::Update() {}
void MainBehaviour::OnApplicationPause(bool) {}
void MainBehaviour::OnApplicationQuit() {}
void MainBehaviour::OnDestroy() {}

}  // namespace game
