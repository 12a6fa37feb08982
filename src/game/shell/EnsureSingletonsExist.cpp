/*
 * Creates the persistent objects a scene relies on when they are absent. Awake checks for each in
 * turn, copies the template of a missing one and cleans the copy's name. Two of the checks go by
 * object name, so that cleaning is what lets a later run find the copy.
 */
#include "game/shell/EnsureSingletonsExist.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "game/shell/LoadingScreenManager.h"

namespace game {

ICEFALL_REFLECT(EnsureSingletonsExist, eng::Behaviour) {
    type.Field("managersPrefab", &EnsureSingletonsExist::managersPrefab)
        .Field("LoadingScreenPrefab", &EnsureSingletonsExist::LoadingScreenPrefab)
        .Field("mainThemeMusicPlayerPrefab", &EnsureSingletonsExist::mainThemeMusicPlayerPrefab);
}

void EnsureSingletonsExist::RemoveInstantiationSuffix(eng::GameObject& newlyInstantiatedGO) {
    static const std::string SUFFIX = "(Clone)";
    std::string& name = newlyInstantiatedGO.name;
    // The search resumes where the erased text began, since the rest of the name has moved there:
    // "Managers(Clone)(Clone)" matches at 8, then at 8 again, and leaves "Managers".
    for (auto at = name.find(SUFFIX); at != std::string::npos; at = name.find(SUFFIX, at))
        name.erase(at, SUFFIX.size());
}

void EnsureSingletonsExist::InstantiateWithoutSuffix(const eng::TemplateAsset& prefab) {
    if (eng::GameObject* made = eng::Instantiate(prefab)) RemoveInstantiationSuffix(*made);
}

void EnsureSingletonsExist::Awake() {
    if (!eng::GameObject::Find(MANAGERS_GO_NAME)) {
        if (managersPrefab.empty()) throw std::runtime_error(NO_MANAGERS_PREFAB);
        InstantiateWithoutSuffix(managersPrefab);
    }
    // Found through its registered instance, so the object's name does not matter here.
    if (!LoadingScreenManager::Instance()) {
        if (LoadingScreenPrefab.empty()) throw std::runtime_error(NO_LOADING_SCREEN_PREFAB);
        InstantiateWithoutSuffix(LoadingScreenPrefab);
    }
    if (eng::GameObject::Find(MAIN_THEME_PLAYER_GO_NAME)) return;
    if (mainThemeMusicPlayerPrefab.empty()) throw std::runtime_error(NO_MAIN_THEME_PREFAB);
    InstantiateWithoutSuffix(mainThemeMusicPlayerPrefab);
}

}  // namespace game
