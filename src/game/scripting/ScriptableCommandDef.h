#pragma once

#include <memory>
#include <string>

#include "game/scripting/CommandTrigger.h"

namespace game {

// One entry of an event's list, as a level designer writes it: which command object runs,
// under which name it can be stopped, whether it runs once, whether the pieces of a cut
// object keep it, when and how often it runs, and the flags that gate it. Level data; it
// does not change at run time.
struct ScriptableCommandDef {
    // The command kinds; each member is the class name of its command object.
    enum class CommandType {
        GameObjectsCommandHolder = 0,
        AchievementCommand = 1,
        ActivateGameObjectCommand = 2,
        CameraZoomCommand = 3,
        ChangeTimeCommand = 4,
        CinematicModeCommand = 5,
        HintModeCommand = 6,
        LevelCompletedCommand = 7,
        SetNextCurrentLevelCommand = 8,
        ShowLevelFailedCommand = 9,
        SoundFXCommand = 10,
        StopCommandCommand = 11,
        ViewportShakeCommand = 12,
        AnalyticsEventCommand = 13,
        ShowHatSelectMenuCommand = 14,
        ShowRatingDialogCommand = 15,
        UnlockAndSetCurrentLevelCommand = 16,
    };

    // For an object-command holder: the class name of the object command it holds
    // (informative; filled in by checking).
    std::string childCommandType;
    std::string commandName;
    CommandType globalCommandType = CommandType::GameObjectsCommandHolder;
    std::shared_ptr<CommandTrigger> trigger;
    bool triggerOnce = true;
    bool duplicateInClonesAndSplits = false;
    float delay = 0.0f;      // seconds of game time before the first run
    float frequency = 0.0f;  // seconds between repeated runs; 0 runs once
    std::string flag;        // must be set for the command to run ("" counts as set)
    std::string nflag;       // must not be set for the command to run
};

}  // namespace game
