/*
 * Restarts the active scene by its name, through level navigation when that scene is its current
 * level and by a plain scene load otherwise.
 */
#include "game/services/RestartButtonBehaviour.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/common/ILevelNavigationManager.h"

namespace game {

ICEFALL_REFLECT(RestartButtonBehaviour, eng::Behaviour) {
    type.Method("OnClickRestartButton", &RestartButtonBehaviour::OnClickRestartButton);
}

void RestartButtonBehaviour::OnClickRestartButton() {
    eng::Scene* active = eng::SceneManager::GetActiveScene();
    if (!active) {
        eng::Log::Warning("RestartButtonBehaviour: no active scene to restart");
        return;
    }
    // A separate string, so the name does not depend on the scene object once a load begins.
    const std::string name = active->name();
    // Navigation knows only catalogue levels: it restarts the one it is on.
    ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    // Without navigation, or in a scene that is not its current level, such as a menu, control
    // falls through to the plain load.
    if (navigation && navigation->CurrentLevelID() == name) {
        navigation->GotoLevel(name);
        return;
    }
    eng::SceneManager::LoadScene(name);
}

}  // namespace game
