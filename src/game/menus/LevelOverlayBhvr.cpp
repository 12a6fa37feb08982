/*
 * Runs the pause and restart buttons over a level. Presses, the back button and a pause of the app
 * all end in OnClickPauseButton, which holds the checks against a second pause menu, so its
 * callers need none. Hide and Show switch the buttons and the hidden flag together, and the flag
 * also silences the back button. DrawAttentionToRestartButton starts an endless pulse that
 * OnDestroy stops.
 */
#include "game/menus/LevelOverlayBhvr.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/input/InputManager.h"
#include "game/menus/PauseMenuController.h"
#include "game/menus/TutorialFingerBhvr.h"
#include "game/services/SceneNames.h"

namespace game {

ICEFALL_REFLECT(LevelOverlayBhvr, eng::Behaviour) {
    type.Field("menuUIRoot", &LevelOverlayBhvr::menuUIRoot)
        .Field("pauseBtn", &LevelOverlayBhvr::pauseBtn)
        .Field("restartBtn", &LevelOverlayBhvr::restartBtn)
        .Field("tutorialFinger", &LevelOverlayBhvr::tutorialFinger)
        .Method("OnClickPauseButton", &LevelOverlayBhvr::OnClickPauseButton)
        .Method("OnClickRestartButton", &LevelOverlayBhvr::OnClickRestartButton)
        .Method("Hide", &LevelOverlayBhvr::Hide)
        .Method("Show", &LevelOverlayBhvr::Show)
        .Method("DrawAttentionToRestartButton", &LevelOverlayBhvr::DrawAttentionToRestartButton);
}

LevelOverlayBhvr* LevelOverlayBhvr::FindLevelOverlayInCurrentScene() {
    eng::GameObject* go = eng::GameObject::Find(LEVEL_OVERLAY_GAME_OBJECT_NAME);
    // Null both when no such object exists and when it lacks this component, so callers need a
    // single check.
    return go ? go->GetComponent<LevelOverlayBhvr>() : nullptr;
}

void LevelOverlayBhvr::OnClickPauseButton() {
    if (eng::GameObject::FindObjectOfType<PauseMenuController>(true)) return;
    // A second press while the menu's scene is still loading would make a second menu,
    // which would take the first one's frozen time scale for the level's own.
    if (pauseMenuLoad && !pauseMenuLoad->isDone()) return;
    // The handle is kept after the load has finished; isDone() then lets a later press open the
    // menu again.
    pauseMenuLoad =
        eng::SceneManager::LoadSceneAsync(SceneNames::PAUSE_MENU_SCENE_NAME, eng::LoadSceneMode::Additive);
}

void LevelOverlayBhvr::OnClickRestartButton() {
    const eng::Scene* active = eng::SceneManager::GetActiveScene();
    if (!active) {
        eng::Log::Warning("LevelOverlayBhvr: no running level to restart");
        return;
    }
    // A copy, so the name does not depend on the scene that the calls below replace.
    const std::string name = active->name();
    ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    // Navigation knows the catalogue's levels; a scene played on its own (a demo,
    // `icefall --scene`) is simply loaded again.
    if (navigation && navigation->CurrentLevelID() == name) {
        navigation->GotoLevel(name);
        return;
    }
    eng::SceneManager::LoadScene(name);
}

void LevelOverlayBhvr::Hide() {
    if (eng::GameObject* root = menuUIRoot.get()) root->SetActive(false);
    // Set even without a root object, so that Update ignores the back button either way.
    hidden = true;
}

void LevelOverlayBhvr::Show() {
    if (eng::GameObject* root = menuUIRoot.get()) root->SetActive(true);
    hidden = false;
}

eng::RectTransform* LevelOverlayBhvr::GetRestartButtonRectTransform() const {
    eng::GameObject* button = restartBtn.get();
    return button ? button->GetComponent<eng::RectTransform>() : nullptr;
}

void LevelOverlayBhvr::DrawAttentionToRestartButton() {
    // Started before the button check, so the finger is activated even when there is no restart
    // button to pulse.
    if (TutorialFingerBhvr* finger = tutorialFinger.get()) finger->ActivateTowardRestartButton();
    eng::GameObject* button = restartBtn.get();
    if (!button) {
        eng::Log::Warning("LevelOverlayBhvr on '" + gameObject().name + "' has no restart button to pulse");
        return;
    }
    // Clears an earlier pulse first; otherwise a second call would add another endless punch to
    // the same scale.
    eng::Tweens::Stop(*button);
    eng::TweenArgs args;
    args.Name(RESTART_PULSE_TWEEN).Time(PULSE_SECONDS).Delay(PULSE_DELAY_SECONDS).Loop(eng::LoopType::Loop);
    // Width and height are punched by half and depth is left alone. The first punch begins 2
    // seconds after this call and lasts 2 seconds.
    eng::Tweens::PunchScale(*button, {PULSE_AMOUNT, PULSE_AMOUNT, 0.0f}, std::move(args));
}

void LevelOverlayBhvr::Update() {
    // While the buttons are hidden, the back button must not open another pause menu from here.
    if (hidden) return;
    const IInputManager* input = InputManager::TryInstance();
    if (input && input->IsBackButtonDown()) OnClickPauseButton();
}

void LevelOverlayBhvr::OnApplicationPause(bool paused) {
    // Coming back changes nothing: the pause menu waits for the player.
    if (paused) OnClickPauseButton();
}

void LevelOverlayBhvr::OnDestroy() {
    // The restart pulse loops without end, so it has to be stopped explicitly when the overlay
    // goes.
    if (eng::GameObject* button = pauseBtn.get()) eng::Tweens::Stop(*button);
    if (eng::GameObject* button = restartBtn.get()) eng::Tweens::Stop(*button);
}

}  // namespace game
