#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneManager.h"
#include "game/common/ILevelNavigationManager.h"

namespace game {

// The overlay shown while the next scene loads (level selection shows it just before asking
// the navigation for a level). It lives for the whole run, hidden between loads.
//
// Once shown it comes down on the first of: the next completed scene load, a scene load that
// failed, or the navigation refusing or failing the level it was asked for. A load that never
// arrives must not leave a child looking at a loading screen for ever.
class LoadingScreenManager : public eng::Behaviour {
  public:
    static constexpr const char* MULTIPLE_INSTANCES =
        "Multiple instances of script LoadingScreenManager in the scene, should be singleton";

    // The live loading screen, or null.
    static LoadingScreenManager* Instance() { return instance.get(); }

    // Shows the overlay until the next scene has loaded (or failed to). Asking again while it
    // is up changes nothing: it is still subscribed once, and hidden once.
    void ShowLoadingScreenUntilSceneLoaded();
    // The engine's scene-loaded notification: hides the overlay and unsubscribes.
    void OnLevelFinishedLoading(eng::Scene& scene, eng::LoadSceneMode mode);

    // The first becomes Instance, survives scene loads and hides itself; a second one logs
    // MULTIPLE_INSTANCES and destroys its object.
    void Awake() override;
    void OnDestroy() override;

    // Subscriptions held now (0 or 1 each): tests check a second Show adds none.
    int sceneLoadedSubscriptions() const { return sceneLoadedSubscription != 0 ? 1 : 0; }
    int sceneLoadFailedSubscriptions() const { return sceneLoadFailedSubscription != 0 ? 1 : 0; }
    int levelLoadFailedSubscriptions() const { return levelLoadFailedSubscription != 0 ? 1 : 0; }

  private:
    void Hide();
    void Subscribe();
    void Unsubscribe();

    int sceneLoadedSubscription = 0;
    int sceneLoadFailedSubscription = 0;
    int levelLoadFailedSubscription = 0;
    // The navigation the level-failed handler was given to (it may go before this does).
    eng::Ref<ILevelNavigationManager> subscribedNavigation;
    bool registered = false;
    static inline eng::Ref<LoadingScreenManager> instance;
};

}  // namespace game
