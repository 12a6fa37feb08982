/*
 * Takes the game from the boot scene to its first real screen and records in lastBoot how that
 * went. Awake picks one of two routines: the usual one loads the boot scenes additively, waits and
 * calls GoOn, the other goes straight for a preset level. Both destroy the loader's object at the
 * end, so a level request is left to BootHandOff, which lives on in its own event subscriptions
 * and writes the outcome later. A boot that cannot reach its level ends in GotoSafePlace.
 */
#include "game/shell/GameLoaderBehaviour.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Application.h"
#include "engine/scene/Resources.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/services/GameFlags.h"
#include "game/services/SceneNames.h"
#include "game/shell/LoadingScreenManager.h"

namespace game {

ICEFALL_REFLECT(GameLoaderBehaviour, eng::Behaviour) {
    type.Field("progressBar", &GameLoaderBehaviour::progressBar)
        .Field("safePlaceScene", &GameLoaderBehaviour::safePlaceScene);
}

// Follows one level request past the loader's own end (the loader's object is gone by the
// time a scene load fails at the frame's end): the first word on that level, its scene
// loaded or a failure from the navigation or the scene manager, settles the boot, and a
// failure sends the player to the safe place. Once settled it drops its subscriptions, and
// with them the last references to itself.
class BootHandOff {
  public:
    using BootOutcome = GameLoaderBehaviour::BootOutcome;

    // Records the request while the outcome is still Pending. The level's ID doubles as its scene
    // name, which is what the scene handlers match on.
    static void GotoLevel(ILevelNavigationManager& navigation, const std::string& levelID,
                          const std::string& safePlace) {
        GameLoaderBehaviour::lastBoot.levelID = levelID;
        GameLoaderBehaviour::lastBoot.scene = levelID;
        auto handOff = std::make_shared<BootHandOff>(navigation, levelID, safePlace);
        // Subscribing comes before the request, so a refusal raised inside GotoLevel itself is
        // still heard.
        Subscribe(handOff);
        navigation.GotoLevel(levelID);
    }

    // Also called directly when no level can be asked for, so it needs no BootHandOff object. An
    // empty safePlace means Stuck: the reason is kept, the scene cleared and nothing loaded.
    static void GotoSafePlace(const std::string& safePlace, const std::string& reason) {
        GameLoaderBehaviour::BootResult& boot = GameLoaderBehaviour::lastBoot;
        boot.reason = reason;
        if (safePlace.empty()) {
            boot.outcome = BootOutcome::Stuck;
            boot.scene.clear();
            eng::Log::Error("The game has nowhere to start (" + reason +
                            "): there is no main menu and the boot scene's safePlaceScene names no scene");
            return;
        }
        boot.outcome = BootOutcome::SafePlace;
        boot.scene = safePlace;
        eng::Log::Debug("Boot goes to " + safePlace + " (" + reason + ")");
        eng::SceneManager::LoadScene(safePlace);
    }

    BootHandOff(ILevelNavigationManager& navigation, std::string levelID, std::string safePlace)
        : navigation_(&navigation), levelID_(std::move(levelID)), safePlace_(std::move(safePlace)) {}

  private:
    // Each handler captures the shared pointer, so the subscriptions keep the object alive after
    // GotoLevel returns. Each also compares names, so the loading of another scene does not settle
    // the boot.
    static void Subscribe(const std::shared_ptr<BootHandOff>& handOff) {
        BootHandOff& h = *handOff;
        h.levelFailed_ = h.navigation_->LevelLoadFailedEvent().Subscribe(
            [handOff](ILevelNavigationManager& /*sender*/, LevelLoadFailedEventArgs& args) {
                if (args.levelID == handOff->levelID_) handOff->Failed(args.reason);
            });
        h.sceneLoaded_ =
            eng::SceneManager::SubscribeSceneLoaded([handOff](eng::Scene& scene, eng::LoadSceneMode) {
                if (scene.name() == handOff->levelID_) handOff->Reached();
            });
        h.sceneFailed_ = eng::SceneManager::SubscribeSceneLoadFailed(
            [handOff](const std::string& scene, eng::LoadSceneMode, const std::string& error) {
                if (scene == handOff->levelID_) handOff->Failed(error);
            });
    }

    void Reached() {
        if (!Settle()) return;
        GameLoaderBehaviour::lastBoot.outcome = BootOutcome::Level;
    }

    // Settling first drops the subscriptions before the safe place is requested, so this hand-off
    // does not follow that second load.
    void Failed(const std::string& reason) {
        if (!Settle()) return;
        GotoSafePlace(safePlace_, "level " + levelID_ + " was not loaded: " + reason);
    }

    // True the first time only.
    bool Settle() {
        if (settled_) return false;
        settled_ = true;
        // The navigation may have gone by now, hence the test on its handle; the scene manager's
        // calls are static and need none.
        if (navigation_) navigation_->LevelLoadFailedEvent().Unsubscribe(levelFailed_);
        eng::SceneManager::UnsubscribeSceneLoaded(sceneLoaded_);
        eng::SceneManager::UnsubscribeSceneLoadFailed(sceneFailed_);
        return true;
    }

    eng::Ref<ILevelNavigationManager> navigation_;
    std::string levelID_;
    std::string safePlace_;
    int levelFailed_ = 0;
    int sceneLoaded_ = 0;
    int sceneFailed_ = 0;
    bool settled_ = false;
};

GameLoaderBehaviour::BootResult GameLoaderBehaviour::lastBoot;

std::vector<std::string> GameLoaderBehaviour::BootSceneNames(bool tomewell) {
    return {SceneNames::LOADING_SCREEN_SCENE_NAME, SceneNames::PARENTAL_GATE_SCENE_NAME,
            SceneNames::MORE_LEVEL_POPUP_SCENE_NAME, SceneNames::ParentMenuSceneName(tomewell),
            SceneNames::MAIN_MENU_SCENE_NAME};
}

// Takes effect at the next Awake; a routine already running has its own copy of the ID.
void GameLoaderBehaviour::SetStartLevel(std::optional<std::string> levelID) {
    startLevel = std::move(levelID);
}

void GameLoaderBehaviour::Awake() {
    lastBoot = BootResult();
    eng::Application::SetTargetFrameRate(TARGET_FRAMERATE);
    if (startLevel) {
        StartRoutine(StartLevelRoutine(*startLevel));
    } else {
        StartRoutine(LoadingRoutine());
    }
}

// The waits add up to 0.01 + 2.0 + 1.5 = 3.51 s, which is a minimum: loads still running then, say
// until 5 s, hold the routine in the polling loop until they finish.
eng::Routine GameLoaderBehaviour::LoadingRoutine() {
    co_await eng::WaitForSeconds{FIRST_WAIT};
    StartBootSceneLoads();
    co_await eng::WaitForSeconds{SPLASH_WAIT};
    co_await eng::WaitForSeconds{SETTLE_WAIT};
    while (!LoadingDone())
        co_await eng::NextFrame{};
    // Going on before the object goes: the destroy takes effect at the frame's end, and what
    // comes next does not depend on this component.
    GoOn();
    eng::Object::Destroy(&gameObject());
}

// levelID is taken by value because the routine outlives the call that starts it, and startLevel
// may be changed during the wait.
eng::Routine GameLoaderBehaviour::StartLevelRoutine(std::string levelID) {
    // The first frame: every service on the Managers object has woken and started.
    co_await eng::NextFrame{};
    ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    if (navigation) {
        BootHandOff::GotoLevel(*navigation, levelID, SafePlace());
    } else {
        BootHandOff::GotoSafePlace(SafePlace(), "there is no level navigation to load level " + levelID);
    }
    eng::Object::Destroy(&gameObject());
}

void GameLoaderBehaviour::StartBootSceneLoads() {
    for (const std::string& scene : BootSceneNames(GameFlags::GetValue(GameFlag::Tomewell))) {
        if (!eng::Resources::HasScene(scene)) {
            eng::Log::Debug("Boot scene " + scene + " is not built yet; skipped");
            continue;
        }
        levelsLoadingProgress.push_back(
            eng::SceneManager::LoadSceneAsync(scene, eng::LoadSceneMode::Additive));
    }
}

// A null operation counts as finished, and so does an empty list, as when none of the boot scenes
// exists.
bool GameLoaderBehaviour::LoadingDone() const {
    for (const auto& operation : levelsLoadingProgress) {
        if (operation && !operation->isDone()) return false;
    }
    return true;
}

std::string GameLoaderBehaviour::SafePlace() const {
    if (eng::Resources::HasScene(SceneNames::MAIN_MENU_SCENE_NAME)) return SceneNames::MAIN_MENU_SCENE_NAME;
    // A configured name without a matching scene is treated like no name, and the empty result
    // makes GotoSafePlace report Stuck.
    if (!safePlaceScene.empty() && eng::Resources::HasScene(safePlaceScene)) return safePlaceScene;
    return {};
}

// The overlay goes first because it subscribes as it is shown, and has to be listening before a
// load is requested.
void GameLoaderBehaviour::GoOn() {
    // The overlay covers the gap between the splash and what comes next; it comes down when
    // that scene has loaded or its load failed.
    if (LoadingScreenManager* loadingScreen = LoadingScreenManager::Instance())
        loadingScreen->ShowLoadingScreenUntilSceneLoaded();
    // The main menu wins over the current level: the navigation is consulted just when the game
    // lacks that scene.
    if (eng::Resources::HasScene(SceneNames::MAIN_MENU_SCENE_NAME)) {
        lastBoot.outcome = BootOutcome::MainMenu;
        lastBoot.scene = SceneNames::MAIN_MENU_SCENE_NAME;
        eng::SceneManager::LoadScene(SceneNames::MAIN_MENU_SCENE_NAME);
        return;
    }
    ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    if (!navigation) {
        BootHandOff::GotoSafePlace(SafePlace(), "there is no level navigation");
        return;
    }
    const std::string levelID = navigation->CurrentLevelID();
    if (levelID.empty()) {
        BootHandOff::GotoSafePlace(SafePlace(), "there is no current level");
        return;
    }
    BootHandOff::GotoLevel(*navigation, levelID, SafePlace());
}

}  // namespace game
