#include "game/services/GameObjectHelper.h"

#include "engine/core/GameObject.h"

namespace game {

std::vector<eng::GameObject*> GameObjectHelper::FindGameObjectsWithPrefix(std::string_view prefix) {
    // The engine's prefix search already answers in instance-id order, active objects only.
    return eng::GameObject::FindByNamePrefix(prefix);
}

}  // namespace game
