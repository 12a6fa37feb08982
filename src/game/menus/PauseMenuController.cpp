/*
 * Holds a level still behind a menu and then lets the player out by one of three ways. Awake
 * freezes the game; the first button pressed passes Leave, unfreezes, and either closes the menu
 * or goes through LeaveThrough to load a scene. CloseMenu ends in PauseMenuClosed, by way of the
 * closing animation if there is an animator, and that removes the menu's objects and scene. Time
 * scale, audio pause and the input lock are shared with the rest of the game, so FreezeGame and
 * UnfreezeGame have to stay paired through frozen_.
 */
#include "game/menus/PauseMenuController.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/input/InputManager.h"
#include "game/menus/LevelOverlayBhvr.h"
#include "game/services/PMAnalyticsLocator.h"
#include "game/services/SceneNames.h"

namespace game {

ICEFALL_REFLECT(PauseMenuController, eng::Behaviour) {
    type.Field("animator", &PauseMenuController::animator)
        .Method("PauseMenuOpened", &PauseMenuController::PauseMenuOpened)
        .Method("PauseMenuClosed", &PauseMenuController::PauseMenuClosed)
        .Method("OnClickPlayButton", &PauseMenuController::OnClickPlayButton)
        .Method("OnClickRestartButton", &PauseMenuController::OnClickRestartButton)
        .Method("OnClickHomeButton", &PauseMenuController::OnClickHomeButton)
        .Method("PauseAudio", &PauseMenuController::PauseAudio)
        .Method("UnpauseAudio", &PauseMenuController::UnpauseAudio);
}

namespace {

std::string ActiveSceneName() {
    const eng::Scene* active = eng::SceneManager::GetActiveScene();
    return active ? active->name() : std::string();
}

}  // namespace

void PauseMenuController::Awake() {
    FreezeGame();
}

// The back button takes the same path as the home button, so Leave also makes it do nothing once a
// choice has been made.
void PauseMenuController::Update() {
    const IInputManager* input = InputManager::TryInstance();
    if (input && input->IsBackButtonDown()) OnClickHomeButton();
}

// The audio pause belongs to the listener, not to this object, and would otherwise outlast a menu
// destroyed without a choice. The navigation subscription is dropped for the same reason.
void PauseMenuController::OnDestroy() {
    StopWatchingNavigation();
    UnpauseAudio();
}

void PauseMenuController::PauseMenuOpened() {
    // Play, restart or home came before the opening ended: the game runs again already.
    if (leaving_) return;
    if (LevelOverlayBhvr* overlay = LevelOverlayBhvr::FindLevelOverlayInCurrentScene()) overlay->Hide();
    // Has no effect when the freeze from Awake still holds, because frozen_ is already set.
    FreezeGame();
}

void PauseMenuController::PauseMenuClosed() {
    UnpauseAudio();
    if (LevelOverlayBhvr* overlay = LevelOverlayBhvr::FindLevelOverlayInCurrentScene()) overlay->Show();
    // Clears the other objects carrying the menu's tag; this one is skipped here and destroyed
    // after the loop.
    for (eng::GameObject* go : eng::GameObject::FindGameObjectsWithTag(PAUSE_MENU_TAG)) {
        if (go != &gameObject()) eng::Object::Destroy(go);
    }
    eng::Object::Destroy(&gameObject());
    // Its scene goes too, so that pausing again and again leaves no empty scenes behind.
    const eng::Scene* own = gameObject().scene();
    // The name and active-scene tests keep the level from being unloaded: only a pause scene lying
    // over another active scene goes.
    if (own && own->name() == SceneNames::PAUSE_MENU_SCENE_NAME && own != eng::SceneManager::GetActiveScene())
        eng::SceneManager::UnloadScene(own->name());
}

bool PauseMenuController::Leave() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void PauseMenuController::OnClickPlayButton() {
    if (!Leave()) return;
    UnfreezeGame();
    CloseMenu();
}

void PauseMenuController::CloseMenu() {
    // With an animator this only starts the closing animation, and PauseMenuClosed follows from
    // its last frame.
    if (eng::Animator* anim = animator.get()) {
        anim->SetTrigger(CLOSE_TRIGGER);
    } else {
        PauseMenuClosed();
    }
}

void PauseMenuController::LeaveThrough(const std::function<void()>& go) {
    StopWatchingNavigation();
    if (ILevelNavigationManager* navigation = ILevelNavigationManager::Instance()) {
        watchedNavigation_ = eng::Ref<ILevelNavigationManager>(navigation);
        // Subscribed before go() runs, so that a failure reported from inside that call is caught
        // too. Without a navigation manager, go() simply runs unwatched.
        loadFailedSubscription_ = navigation->LevelLoadFailedEvent().Subscribe(
            [self = eng::Ref<PauseMenuController>(this)](ILevelNavigationManager&,
                                                         LevelLoadFailedEventArgs&) {
                // The event can come after this menu has been destroyed, so the reference is
                // tested before use.
                if (!self) return;
                self->StopWatchingNavigation();
                self->CloseMenu();
            });
    }
    go();
}

void PauseMenuController::StopWatchingNavigation() {
    // Unsubscribes only while the reference still yields a manager. Both fields are then reset,
    // which makes a repeated call harmless.
    if (ILevelNavigationManager* navigation = watchedNavigation_.get())
        navigation->LevelLoadFailedEvent().Unsubscribe(loadFailedSubscription_);
    watchedNavigation_.reset();
    loadFailedSubscription_ = 0;
}

void PauseMenuController::OnClickRestartButton() {
    if (!Leave()) return;
    UnfreezeGame();
    // Has to follow UnfreezeGame, which puts back the level's own scale: a level running at 0.5
    // goes from 0 to 0.5 there and to 1 here.
    eng::Time::SetTimeScale(1.0f);
    LeaveThrough([] {
        const std::string level = ActiveSceneName();
        if (LevelOverlayBhvr* overlay = LevelOverlayBhvr::FindLevelOverlayInCurrentScene()) {
            // The overlay's restart also plays a scene that is not in the catalogue again.
            overlay->OnClickRestartButton();
        } else if (ILevelNavigationManager* navigation = ILevelNavigationManager::Instance()) {
            // Used when the level has no overlay; loading the scene directly is the last resort,
            // when there is no navigation either.
            navigation->GotoLevel(level);
        } else {
            eng::SceneManager::LoadScene(level);
        }
    });
}

void PauseMenuController::OnClickHomeButton() {
    if (!Leave()) return;
    UnfreezeGame();
    eng::Time::SetTimeScale(1.0f);
    if (IPMAnalytics* analytics = PMAnalyticsLocator::Get())
        analytics->LogLevelNotCompleted(ActiveSceneName());
    ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    // Without a manager there is nowhere to go, and leaving_ already blocks the buttons, so the
    // menu closes instead of staying up unresponsive.
    if (!navigation) {
        eng::Log::Warning("PauseMenuController: no level navigation to go home with; the level goes on");
        CloseMenu();
        return;
    }
    LeaveThrough([navigation] { navigation->LoadMainMenu(); });
}

void PauseMenuController::FreezeGame() {
    if (frozen_) return;
    frozen_ = true;
    PauseAudio();
    // Saved before it is set to 0. For a level at 0.5 this keeps 0.5; a second pass without the
    // frozen_ test would store 0 and the level would stay still after unfreezing.
    prevTimeScale = eng::Time::timeScale();
    eng::Time::SetTimeScale(0.0f);
    if (IInputManager* input = InputManager::TryInstance()) {
        // The earlier lock state is kept because something else may have locked the input already;
        // unfreezing must not release that lock.
        prevInputLocked = input->InputLocked();
        input->SetInputLocked(true);
    }
}

void PauseMenuController::UnfreezeGame() {
    if (!frozen_) return;
    frozen_ = false;
    UnpauseAudio();
    eng::Time::SetTimeScale(prevTimeScale);
    if (IInputManager* input = InputManager::TryInstance()) input->SetInputLocked(prevInputLocked);
}

void PauseMenuController::PauseAudio() {
    if (!eng::AudioListener::pause()) eng::AudioListener::SetPause(true);
}

void PauseMenuController::UnpauseAudio() {
    if (eng::AudioListener::pause()) eng::AudioListener::SetPause(false);
}

}  // namespace game
