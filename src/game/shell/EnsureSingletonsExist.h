#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/Template.h"

namespace eng {
class GameObject;
}

namespace game {

// Placed in the first scene (and in any scene that may be opened on its own): makes sure the
// persistent "Managers" object, the loading screen and the main-theme music player exist,
// making each from its template when it does not. Because the copies lose the "(Clone)" the
// engine gives them, a later scene's EnsureSingletonsExist finds them and makes no second.
class EnsureSingletonsExist : public eng::Behaviour {
  public:
    static constexpr const char* MANAGERS_GO_NAME = "Managers";
    static constexpr const char* MAIN_THEME_PLAYER_GO_NAME = "MainThemeMusicPlayer";

    static constexpr const char* NO_MANAGERS_PREFAB =
        "Trying to create a Managers GameObject but the prefabs to instantiate a new one isn't available";
    static constexpr const char* NO_LOADING_SCREEN_PREFAB =
        "Trying to create a Loading Screen GameObject but the prefabs to instantiate a new one isn't "
        "available";
    static constexpr const char* NO_MAIN_THEME_PREFAB =
        "Trying to create a main theme GameObject but the prefabs to instantiate a new one isn't available";

    eng::TemplateAsset managersPrefab;
    eng::TemplateAsset LoadingScreenPrefab;
    eng::TemplateAsset mainThemeMusicPlayerPrefab;

    // Removes every "(Clone)" from the object's name.
    static void RemoveInstantiationSuffix(eng::GameObject& newlyInstantiatedGO);

    // Managers, then the loading screen, then the music player. A missing template throws
    // its message above, and the steps after it do not run.
    void Awake() override;

  private:
    static void InstantiateWithoutSuffix(const eng::TemplateAsset& prefab);
};

}  // namespace game
