#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/common/LevelNavInfo.h"
#include "game/progress/IEngine.h"

namespace game {

// The level chain built from the catalogue, and the player's place on it. Lives on the
// persistent "Managers" object after the service root (EngineBhvr) and the catalogue
// (LevelManager), both of which it reads when it is made.
//
// Every change of the current level is saved at once, so the next launch resumes at the
// level last entered. A navigation checks the scene it is about to load before it changes
// or tells anything: a level that is not in the catalogue, or has no scene file yet, leaves
// the player where they are and raises LevelLoadFailedEvent. From a navigation until its
// scene has loaded (or failed to), further navigations are ignored: the mammoth and the
// level-completed command may both ask for the next level in the same frame. Each load
// starts at time scale 1.
class LevelNavigationManager : public eng::Behaviour, public ILevelNavigationManager {
  public:
    static constexpr const char* SINGLETON_ERROR =
        "Multiple instances of script LevelNavigationManager in the scene, should be singleton";

    void Awake() override;
    void OnDestroy() override;

    // "" when the catalogue holds no level.
    const std::string& CurrentLevelID() const override;
    const LevelNavInfo* CurrentLevel() const override { return currentLevel; }

    // Marks the current level completed (analytics told whether for the first time), then
    // goes to the next one: directly within a package, through the main menu into another
    // package; after the catalogue's last level back to its first. LevelCompletedEvent is
    // raised once, after the completion was saved. When the way on is not built yet the
    // completion still counts (saved and told); then the navigation fails as GotoLevel's does.
    void GotoNextLevel() override;
    // Back one level; the level left counts as completed, as on the way forward. Nothing at
    // the first level.
    void GotoPrevLevel() override;
    // Loads a catalogue level (a restart passes the running scene's name).
    void GotoLevel(const std::string& levelID) override;
    void LoadMainMenu() override;
    // Raises LevelUnloadedEvent, nothing else.
    void UnloadLevel();

    LevelNavEvent& LevelStartEvent() override { return levelStartEvent; }
    LevelNavEvent& LevelChangedEvent() override { return levelChangedEvent; }
    LevelNavEvent& LevelUnloadedEvent() override { return levelUnloadedEvent; }
    LevelCompletedSource& LevelCompletedEvent() override { return levelCompletedEvent; }
    LevelLoadFailedSource& LevelLoadFailedEvent() override { return levelLoadFailedEvent; }

    // Every level in catalogue order.
    const std::vector<std::unique_ptr<LevelNavInfo>>& AllLevels() const { return allLevelNavInfo; }
    // The chain link of a level (a later duplicate ID wins), or null.
    const LevelNavInfo* FindLevel(const std::string& levelID) const;
    // The chain of every level of `packages` in catalogue order, linked both ways.
    static std::vector<std::unique_ptr<LevelNavInfo>> BuildChain(
        const std::vector<std::shared_ptr<const PackageObject>>& packages);
    // A navigation is under way: its scene has not loaded yet.
    bool NavigationPending() const { return navigating || pendingScene.has_value(); }

  private:
    // Marks the navigation busy for as long as it runs (a throwing handler included).
    class NavigationScope;

    void BuildChain();
    void ChooseCurrentLevel();
    IGameStateManager* GameStateManager() const;
    // True, with a debug line, when a navigation is under way.
    bool Ignored(const char* what) const;
    // The catalogue is empty: logged, and whoever waits for a scene is told none comes.
    void NoLevels(const char* what);
    // The scene exists; otherwise a warning naming the level and its file, and the failure
    // raised.
    bool SceneExists(const std::string& sceneName);
    // The scenes going from `from` to `to` would load (the level, and the main menu on a
    // package change) exist.
    bool CanNavigate(const LevelNavInfo& from, const LevelNavInfo& to);
    // The same test, telling nobody.
    bool Reachable(const LevelNavInfo& from, const LevelNavInfo& to) const;
    // Marks the level completed, saves, and tells the completion when there is one.
    void CompleteLevel(const std::string& levelID, const std::optional<LevelCompletedEventArgs>& completion);

    void Navigate(const LevelNavInfo& from, LevelNavInfo* to,
                  const std::optional<LevelCompletedEventArgs>& completion);
    void LoadLevel(LevelNavInfo& levelNavInfo);
    void SetStateForLevelTransition(LevelNavInfo& levelNavInfo);
    void LoadMainMenuScene();
    void Save();
    void RequestScene(const std::string& sceneName);
    void OnSceneLoaded(const std::string& sceneName);
    void OnSceneLoadFailed(const std::string& sceneName, const std::string& reason);
    void RaiseLoadFailed(const std::string& levelID, const std::string& reason);
    void Raise(const EventHandlers<ILevelNavigationManager, LevelNavEventArgs>& handlers);

    EventHandlers<ILevelNavigationManager, LevelNavEventArgs> levelStartEvent;
    EventHandlers<ILevelNavigationManager, LevelNavEventArgs> levelChangedEvent;
    EventHandlers<ILevelNavigationManager, LevelNavEventArgs> levelUnloadedEvent;
    EventHandlers<ILevelNavigationManager, LevelCompletedEventArgs> levelCompletedEvent;
    EventHandlers<ILevelNavigationManager, LevelLoadFailedEventArgs> levelLoadFailedEvent;

    // Owned links: Next/Prev and the map point into them.
    std::vector<std::unique_ptr<LevelNavInfo>> allLevelNavInfo;
    std::map<std::string, LevelNavInfo*, std::less<>> levelNavInfoByID;
    LevelNavInfo* currentLevel = nullptr;
    // The service root the game state and analytics come from; reads as absent once gone.
    eng::Ref<IEngine> engine;

    bool registered = false;
    bool navigating = false;
    // The scene the last navigation asked for, until it loaded or failed.
    std::optional<std::string> pendingScene;
    int sceneLoadedSubscription = 0;
    int sceneLoadFailedSubscription = 0;
};

}  // namespace game
