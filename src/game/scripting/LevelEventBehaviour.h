#pragma once

#include <limits>

#include "engine/scene/Template.h"
#include "game/common/LevelRestartCounter.h"
#include "game/scripting/EventBehaviour.h"
#include "game/scripting/LevelEvents.h"
#include "game/services/SoundFX.h"

namespace game {

// The level's own events. Each start of a level scene counts one more play of it and raises
// onRestart with "RESTART_COUNT": 0 on the first play, 1 after the first restart, and so on;
// a restart also plays the restart sound on the level's "GlobalAudioSource". Entering another
// level (navigation's level-changed notification) starts the count again.
class LevelEventBehaviour : public EventBehaviour {
  public:
    static constexpr const char* RESTART_COUNT = "RESTART_COUNT";
    // Plays of the current level minus one; −1 until a level starts. Not saved. The count
    // itself lives with the contracts the mammoth (below the level scripts) reads.
    static inline int& restartCount = LevelRestartCounter::restartCount;

    LevelEvents events;                     // level data
    eng::TemplateAsset restartSoundPrefab;  // level data: the restart sound's definition

    // Starts before every other component of its first frame: others read restartCount at
    // their own start (the mammoth's first-play sound, the traveler's thinking animation).
    static constexpr int START_ORDER = std::numeric_limits<int>::min();
    int StartOrder() const override { return START_ORDER; }

    void Start() override;
    void OnDestroy() override;

    // Level navigation's level-changed notification: the next level start counts from 0.
    static void OnLevelChanged();

    void RemoveAllEvents() override { events.Dispose(); }
    void RemoveAllImportedEvents() override { events.DisposeOfAllImportedCommands(); }
    void OnValidate() { events.OnValidate(); }

  private:
    // One reaction per run to the live navigation's level changes, whichever level set it.
    static void EnsureLevelChangedSubscription();
    void PlayRestartSound();

    SoundFX restartSound;
};

}  // namespace game
