/*
 * Picks the parent menu's scene name by the Tomewell flag, asking GameFlags again on each call.
 */
#include "game/services/SceneNames.h"

#include "game/services/GameFlags.h"

namespace game {

std::string SceneNames::PARENT_MENU_SCENE_NAME() {
    return ParentMenuSceneName(GameFlags::GetValue(GameFlag::Tomewell));
}

std::string SceneNames::ParentMenuSceneName(bool tomewell) {
    return tomewell ? "ParentMenu_tomewell" : "ParentMenu";
}

}  // namespace game
