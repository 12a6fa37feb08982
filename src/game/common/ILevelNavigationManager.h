#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/common/EventHandlers.h"
#include "game/common/LevelNavInfo.h"

namespace game {

class ILevelNavigationManager;

// The level notifications carry no data.
struct LevelNavEventArgs {};

// Told once per completed level, after the completion was saved (or the save failed and was
// logged), before the next scene is asked for.
struct LevelCompletedEventArgs {
    std::string levelID;
    bool completedForFirstTime = false;
};

// A navigation that loads nothing: the level is not in the catalogue, has no scene, or its
// scene failed to load. Whoever shows something until the next scene is up (the loading
// screen) takes it down; the headless runner ends with a failure.
struct LevelLoadFailedEventArgs {
    std::string levelID;
    std::string reason;
};

using LevelNavEvent = EventSource<ILevelNavigationManager, LevelNavEventArgs>;
using LevelCompletedSource = EventSource<ILevelNavigationManager, LevelCompletedEventArgs>;
using LevelLoadFailedSource = EventSource<ILevelNavigationManager, LevelLoadFailedEventArgs>;

// The level chain and the player's place on it. Lower layers (input, sound, the level's
// script, the mammoth) reach the run's navigation through Instance() without knowing the
// component behind it.
class ILevelNavigationManager {
  public:
    virtual ~ILevelNavigationManager() = default;

    // The live navigation, or null before it is made and after it is gone.
    static ILevelNavigationManager* Instance() { return instance_.get(); }

    virtual const std::string& CurrentLevelID() const = 0;
    // Null only when the catalogue holds no level.
    virtual const LevelNavInfo* CurrentLevel() const = 0;
    // Completes the current level and goes to the next.
    virtual void GotoNextLevel() = 0;
    virtual void GotoPrevLevel() = 0;
    virtual void GotoLevel(const std::string& levelID) = 0;
    virtual void LoadMainMenu() = 0;

    // A level is about to load.
    virtual LevelNavEvent& LevelStartEvent() = 0;
    // A different level than the active scene is about to load.
    virtual LevelNavEvent& LevelChangedEvent() = 0;
    // The running scene is about to be left.
    virtual LevelNavEvent& LevelUnloadedEvent() = 0;
    virtual LevelCompletedSource& LevelCompletedEvent() = 0;
    virtual LevelLoadFailedSource& LevelLoadFailedEvent() = 0;

  protected:
    // The navigation component registers itself (a handle: it reads as absent once the
    // component is destroyed).
    static void SetInstance(eng::Ref<ILevelNavigationManager> live) { instance_ = std::move(live); }

  private:
    static inline eng::Ref<ILevelNavigationManager> instance_;
};

}  // namespace game
