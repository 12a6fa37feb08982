#include "game/progress/LevelNavigationManager.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/progress/IContentIO.h"
#include "game/progress/LevelManager.h"
#include "game/progress/MainMenuNavigation.h"
#include "game/services/SceneNames.h"

namespace game {

ICEFALL_REFLECT(LevelNavigationManager, eng::Behaviour) {
    type.Method("GotoNextLevel", &LevelNavigationManager::GotoNextLevel)
        .Method("GotoPrevLevel", &LevelNavigationManager::GotoPrevLevel)
        .Method("LoadMainMenu", &LevelNavigationManager::LoadMainMenu)
        .Method("UnloadLevel", &LevelNavigationManager::UnloadLevel);
}

class LevelNavigationManager::NavigationScope {
  public:
    // Nested scopes (Navigate calls LoadLevel) leave the outer one's mark in place.
    explicit NavigationScope(LevelNavigationManager& owner) : owner_(owner), was_(owner.navigating) {
        owner_.navigating = true;
    }
    ~NavigationScope() { owner_.navigating = was_; }
    NavigationScope(const NavigationScope&) = delete;
    NavigationScope& operator=(const NavigationScope&) = delete;

  private:
    LevelNavigationManager& owner_;
    bool was_;
};

void LevelNavigationManager::Awake() {
    if (ILevelNavigationManager::Instance()) {
        eng::Log::Error(SINGLETON_ERROR);
        return;
    }
    SetInstance(eng::Ref<ILevelNavigationManager>(this));
    registered = true;
    // The chain and the player's place on it last for the run; the Managers object already
    // survives scene loads, this keeps it so wherever the component sits.
    eng::DontDestroyOnLoad(&gameObject());

    engine = IEngine::Instance();
    if (!engine) {
        eng::Log::Error(
            "LevelNavigationManager found no service root (EngineBhvr before it on Managers): "
            "progress is neither saved nor reported");
    }
    BuildChain();
    ChooseCurrentLevel();

    sceneLoadedSubscription = eng::SceneManager::SubscribeSceneLoaded(
        [self = eng::Ref<LevelNavigationManager>(this)](eng::Scene& scene, eng::LoadSceneMode) {
            if (self) self->OnSceneLoaded(scene.name());
        });
    sceneLoadFailedSubscription = eng::SceneManager::SubscribeSceneLoadFailed(
        [self = eng::Ref<LevelNavigationManager>(this)](const std::string& name, eng::LoadSceneMode,
                                                        const std::string& error) {
            if (self) self->OnSceneLoadFailed(name, error);
        });
}

void LevelNavigationManager::OnDestroy() {
    if (!registered) return;
    eng::SceneManager::UnsubscribeSceneLoaded(sceneLoadedSubscription);
    eng::SceneManager::UnsubscribeSceneLoadFailed(sceneLoadFailedSubscription);
    if (ILevelNavigationManager::Instance() == this) SetInstance(nullptr);
    registered = false;
}

void LevelNavigationManager::BuildChain() {
    const LevelManager* catalogue = LevelManager::Instance();
    if (!catalogue) {
        eng::Log::Error(
            "LevelNavigationManager found no level catalogue (LevelManager before it on Managers): "
            "there is no level to go to");
        return;
    }
    allLevelNavInfo = BuildChain(catalogue->GetPackages());
    for (const auto& link : allLevelNavInfo) {
        // A later level with the same ID takes the map's slot; both stay in the chain.
        levelNavInfoByID[link->LevelInfo().ID] = link.get();
    }
}

std::vector<std::unique_ptr<LevelNavInfo>> LevelNavigationManager::BuildChain(
    const std::vector<std::shared_ptr<const PackageObject>>& packages) {
    std::vector<std::unique_ptr<LevelNavInfo>> chain;
    LevelNavInfo* previous = nullptr;
    for (const auto& package : packages) {
        for (const auto& conceptRecord : package->concepts) {
            for (const auto& level : conceptRecord->levels) {
                auto link = std::make_unique<LevelNavInfo>();
                link->SetPackageInfo(package);
                link->SetConceptInfo(conceptRecord);
                link->SetLevelInfo(level);
                link->SetPrev(previous);
                previous = link.get();
                chain.push_back(std::move(link));
            }
        }
    }
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i]->SetNext(chain[i + 1].get());
    return chain;
}

void LevelNavigationManager::ChooseCurrentLevel() {
    if (allLevelNavInfo.empty()) {
        eng::Log::Error("The level catalogue holds no level: every level navigation is ignored");
        return;
    }
    currentLevel = allLevelNavInfo.front().get();
    IGameStateManager* state = GameStateManager();
    if (!state) return;
    const std::string& saved = state->GameState().CurrentLevel();
    const auto found = levelNavInfoByID.find(saved);
    if (found != levelNavInfoByID.end()) {
        currentLevel = found->second;
    } else if (!saved.empty()) {
        eng::Log::Warning("The saved current level '" + saved +
                          "' is not in the level catalogue; the game starts at '" +
                          currentLevel->LevelInfo().ID + "'");
    }
}

IGameStateManager* LevelNavigationManager::GameStateManager() const {
    IEngine* root = engine.get();
    return root ? &root->GameStateManager() : nullptr;
}

const std::string& LevelNavigationManager::CurrentLevelID() const {
    static const std::string NONE;
    return currentLevel ? currentLevel->LevelInfo().ID : NONE;
}

const LevelNavInfo* LevelNavigationManager::FindLevel(const std::string& levelID) const {
    const auto found = levelNavInfoByID.find(levelID);
    return found == levelNavInfoByID.end() ? nullptr : found->second;
}

bool LevelNavigationManager::Ignored(const char* what) const {
    if (!NavigationPending()) return false;
    eng::Log::Debug(std::string(what) + " ignored: a level navigation is under way" +
                    (pendingScene ? " (scene '" + *pendingScene + "' is loading)" : std::string()));
    return true;
}

void LevelNavigationManager::NoLevels(const char* what) {
    eng::Log::Error(std::string(what) + ": the level catalogue holds no level; nothing is loaded");
    RaiseLoadFailed("", "the level catalogue holds no level");
}

bool LevelNavigationManager::SceneExists(const std::string& sceneName) {
    if (eng::Resources::HasScene(sceneName)) return true;
    const std::string file = "scenes/" + sceneName + ".json";
    eng::Log::Warning("'" + sceneName + "' cannot be loaded: its scene " + file +
                      " is not built; the player stays where they are");
    RaiseLoadFailed(sceneName, "no scene " + file);
    return false;
}

bool LevelNavigationManager::CanNavigate(const LevelNavInfo& from, const LevelNavInfo& to) {
    // Even through the main menu: the level made current must be playable from there.
    if (!SceneExists(to.LevelInfo().ID)) return false;
    if (to.PackageInfo().ID == from.PackageInfo().ID) return true;
    return SceneExists(SceneNames::MAIN_MENU_SCENE_NAME);
}

void LevelNavigationManager::GotoNextLevel() {
    if (Ignored("GotoNextLevel")) return;
    if (!currentLevel) {
        NoLevels("GotoNextLevel");
        return;
    }
    const LevelNavInfo& from = *currentLevel;
    const LevelNavInfo& to = from.Next() ? *from.Next() : *allLevelNavInfo.front();
    const std::string levelID = from.LevelInfo().ID;
    IGameStateManager* state = GameStateManager();
    const bool firstTime = !state || !state->GameState().IsLevelCompleted(levelID);
    const bool reachable = Reachable(from, to);
    if (IEngine* root = engine.get()) root->Analytics().LogLevelCompleted(levelID, firstTime);
    if (!reachable) {
        // The child finished the level: that counts and is kept even when the way on is not
        // built yet. They stay where they are, and whoever waits for a scene learns none comes.
        NavigationScope scope(*this);
        CompleteLevel(levelID, LevelCompletedEventArgs{levelID, firstTime});
        CanNavigate(from, to);
        return;
    }
    Navigate(from, from.Next(), LevelCompletedEventArgs{levelID, firstTime});
}

bool LevelNavigationManager::Reachable(const LevelNavInfo& from, const LevelNavInfo& to) const {
    if (!eng::Resources::HasScene(to.LevelInfo().ID)) return false;
    return to.PackageInfo().ID == from.PackageInfo().ID ||
           eng::Resources::HasScene(SceneNames::MAIN_MENU_SCENE_NAME);
}

void LevelNavigationManager::CompleteLevel(const std::string& levelID,
                                           const std::optional<LevelCompletedEventArgs>& completion) {
    if (IGameStateManager* state = GameStateManager()) state->GameState().SetLevelCompleted(levelID, true);
    Save();
    if (completion) {
        LevelCompletedEventArgs args = *completion;
        levelCompletedEvent.Raise(*this, args);
    }
}

void LevelNavigationManager::GotoPrevLevel() {
    if (Ignored("GotoPrevLevel")) return;
    if (!currentLevel) {
        NoLevels("GotoPrevLevel");
        return;
    }
    LevelNavInfo* prev = currentLevel->Prev();
    if (!prev) return;
    if (!CanNavigate(*currentLevel, *prev)) return;
    Navigate(*currentLevel, prev, std::nullopt);
}

void LevelNavigationManager::GotoLevel(const std::string& levelID) {
    if (Ignored("GotoLevel")) return;
    const auto found = levelNavInfoByID.find(levelID);
    if (found == levelNavInfoByID.end()) {
        // A restart passes the running scene's name, which need not be a level.
        eng::Log::Error("GotoLevel: there is no level '" + levelID +
                        "' in the level catalogue; nothing is loaded");
        RaiseLoadFailed(levelID, "not in the level catalogue");
        return;
    }
    if (!SceneExists(levelID)) return;
    LoadLevel(*found->second);
}

void LevelNavigationManager::LoadMainMenu() {
    if (Ignored("LoadMainMenu")) return;
    if (!SceneExists(SceneNames::MAIN_MENU_SCENE_NAME)) return;
    LoadMainMenuScene();
}

void LevelNavigationManager::UnloadLevel() {
    Raise(levelUnloadedEvent);
}

void LevelNavigationManager::Navigate(const LevelNavInfo& from, LevelNavInfo* to,
                                      const std::optional<LevelCompletedEventArgs>& completion) {
    NavigationScope scope(*this);
    const std::string fromID = from.LevelInfo().ID;
    const std::string fromPackage = from.PackageInfo().ID;
    CompleteLevel(fromID, completion);

    // After the catalogue's last level the game starts over at its first.
    LevelNavInfo& target = to ? *to : *allLevelNavInfo.front();
    if (target.PackageInfo().ID == fromPackage) {
        LoadLevel(target);
        return;
    }
    // Another package: the main menu shows the way from the old world to the new one, whose
    // first level is already current, unlocked and saved.
    SetStateForLevelTransition(target);
    MainMenuNavigation::packageIDToNavigateFrom = fromPackage;
    MainMenuNavigation::packageIDToNavigateTo = target.PackageInfo().ID;
    LoadMainMenuScene();
}

void LevelNavigationManager::LoadLevel(LevelNavInfo& levelNavInfo) {
    NavigationScope scope(*this);
    Raise(levelUnloadedEvent);
    Raise(levelStartEvent);
    const eng::Scene* active = eng::SceneManager::GetActiveScene();
    // A restart reloads the running level: not a change of level.
    if (!active || active->name() != levelNavInfo.LevelInfo().ID) Raise(levelChangedEvent);
    SetStateForLevelTransition(levelNavInfo);
    RequestScene(currentLevel->LevelInfo().ID);
}

void LevelNavigationManager::SetStateForLevelTransition(LevelNavInfo& levelNavInfo) {
    currentLevel = &levelNavInfo;
    const std::string& levelID = levelNavInfo.LevelInfo().ID;
    if (IGameStateManager* state = GameStateManager()) {
        state->GameState().SetCurrentLevel(levelID);
        state->GameState().SetLevelUnblocked(levelID, true);
    }
    Save();
}

void LevelNavigationManager::LoadMainMenuScene() {
    NavigationScope scope(*this);
    Raise(levelUnloadedEvent);
    RequestScene(SceneNames::MAIN_MENU_SCENE_NAME);
}

void LevelNavigationManager::Save() {
    IGameStateManager* state = GameStateManager();
    if (!state) return;
    try {
        state->Save();
    } catch (const ContentIOError& e) {
        // The state in memory keeps the change and the next save writes everything: the
        // player goes on rather than being stuck behind the loading screen.
        eng::Log::Error(
            std::string("The game could not be saved; the progress is kept until the next save: ") +
            e.what());
    }
}

void LevelNavigationManager::RequestScene(const std::string& sceneName) {
    pendingScene = sceneName;
    // A pause or a slow motion of the scene left never carries into the next one.
    eng::Time::SetTimeScale(1.0f);
    try {
        // Outside a frame the scene loads here, and its loaded notification releases the
        // guard before this returns; inside one it loads at the frame's end.
        eng::SceneManager::LoadScene(sceneName);
    } catch (const std::exception& e) {
        // Only a load outside a frame throws; nothing changed.
        eng::Log::Error("Cannot load scene '" + sceneName + "': " + e.what());
        OnSceneLoadFailed(sceneName, e.what());
    }
}

void LevelNavigationManager::OnSceneLoaded(const std::string& sceneName) {
    if (!pendingScene || *pendingScene != sceneName) return;
    pendingScene.reset();
    // Again at arrival: whatever the old scene did while it was unloaded (a pause menu
    // putting its time scale back) stays behind.
    eng::Time::SetTimeScale(1.0f);
}

void LevelNavigationManager::OnSceneLoadFailed(const std::string& sceneName, const std::string& reason) {
    if (!pendingScene || *pendingScene != sceneName) return;
    pendingScene.reset();
    RaiseLoadFailed(sceneName, reason);
}

void LevelNavigationManager::RaiseLoadFailed(const std::string& levelID, const std::string& reason) {
    LevelLoadFailedEventArgs args{levelID, reason};
    levelLoadFailedEvent.Raise(*this, args);
}

void LevelNavigationManager::Raise(
    const EventHandlers<ILevelNavigationManager, LevelNavEventArgs>& handlers) {
    if (handlers.empty()) return;
    LevelNavEventArgs args;
    handlers.Raise(*this, args);
}

}  // namespace game
