#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/scripting/CommandTrigger.h"
#include "game/scripting/EventParameter.h"
#include "game/scripting/IEventManager.h"

namespace game {

class AsyncCommandsManager;

// The level's main component: one per level scene. It owns the level's scheduler of delayed
// and repeating commands, reports the level start, opens the level with a white flash, loads
// the in-level overlay and has a debug screenshot key. It registers itself in
// PMMainServices::mainBehaviour while it lives.
class MainBehaviour : public eng::Behaviour {
  public:
    using Callback = std::function<void(const EventParameters&, const TriggerEvent&)>;
    using CoroutineMethod = std::function<eng::Routine()>;

    // Out of line: AsyncCommandsManager is complete only where the scheduler is defined.
    MainBehaviour();
    ~MainBehaviour() override;

    std::string currentLevelName;

    // Hands a command's run to the scheduler: `callback` (the command object's Trigger) after
    // `delay` seconds of game time, then every `frequency` seconds when that is not 0.
    void CallCommandAsync(Callback callback, CommandTrigger& trigger, float delay, float frequency,
                          EventParameters parameters, TriggerEvent triggerEvent,
                          const std::string& commandName);
    // Ends the scheduled runs named `commandName` (or starting with it).
    void StopCommand(const std::string& commandName, bool isPrefix);
    // Starts a routine of a global command on this component: it ends with the level.
    eng::RoutineHandle StartCoroutineDelegate(CoroutineMethod coroutineMethod);

    bool IsLevelFailedCommandPlaying() const { return levelFailedCommandPlaying; }
    void SetIsLevelFailedCommandPlaying(bool playing) { levelFailedCommandPlaying = playing; }

    AsyncCommandsManager* asyncCommands() const { return asyncCommandsManager.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<AsyncCommandsManager> asyncCommandsManager;
    bool levelFailedCommandPlaying = false;
};

}  // namespace game
