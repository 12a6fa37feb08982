/*
 * Shows the loading overlay and takes it down at the first sign that a load has ended. Showing
 * turns the object on and subscribes to the load events; whichever fires first leads to Hide,
 * which drops all the subscriptions and turns the object off. An ID of 0 marks a subscription that
 * is not held.
 */
#include "game/shell/LoadingScreenManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(LoadingScreenManager, eng::Behaviour) {
    type.Method("ShowLoadingScreenUntilSceneLoaded",
                &LoadingScreenManager::ShowLoadingScreenUntilSceneLoaded);
}

void LoadingScreenManager::Awake() {
    // A duplicate returns before registered is set, so its OnDestroy leaves the first one's
    // instance alone.
    if (instance) {
        eng::Log::Error(MULTIPLE_INSTANCES);
        eng::Object::Destroy(&gameObject());
        return;
    }
    instance = this;
    registered = true;
    eng::DontDestroyOnLoad(&gameObject());
    gameObject().SetActive(false);
}

void LoadingScreenManager::OnDestroy() {
    Unsubscribe();
    if (registered && instance == this) instance.reset();
}

void LoadingScreenManager::ShowLoadingScreenUntilSceneLoaded() {
    gameObject().SetActive(true);
    // Subscribe overwrites the stored IDs, so the old subscriptions are dropped first; otherwise a
    // second Show would leave them with no way to release them.
    Unsubscribe();
    Subscribe();
}

// Neither argument is checked, so an additive load ends the overlay just as a full one does.
void LoadingScreenManager::OnLevelFinishedLoading(eng::Scene& /*scene*/, eng::LoadSceneMode /*mode*/) {
    Hide();
}

void LoadingScreenManager::Hide() {
    Unsubscribe();
    gameObject().SetActive(false);
}

void LoadingScreenManager::Subscribe() {
    // The handlers hold a handle, not the component: none runs on a destroyed one.
    const eng::Ref<LoadingScreenManager> self(this);
    sceneLoadedSubscription =
        eng::SceneManager::SubscribeSceneLoaded([self](eng::Scene& scene, eng::LoadSceneMode mode) {
            if (self) self->OnLevelFinishedLoading(scene, mode);
        });
    sceneLoadFailedSubscription = eng::SceneManager::SubscribeSceneLoadFailed(
        [self](const std::string& /*scene*/, eng::LoadSceneMode /*mode*/, const std::string& /*error*/) {
            if (self) self->Hide();
        });
    // Without a navigation the overlay relies on the two scene events. The handle is kept so that
    // Unsubscribe reaches this same navigation later.
    if (ILevelNavigationManager* navigation = ILevelNavigationManager::Instance()) {
        subscribedNavigation = eng::Ref<ILevelNavigationManager>(navigation);
        levelLoadFailedSubscription = navigation->LevelLoadFailedEvent().Subscribe(
            [self](ILevelNavigationManager& /*sender*/, LevelLoadFailedEventArgs& /*args*/) {
                if (self) self->Hide();
            });
    }
}

void LoadingScreenManager::Unsubscribe() {
    if (sceneLoadedSubscription != 0) eng::SceneManager::UnsubscribeSceneLoaded(sceneLoadedSubscription);
    if (sceneLoadFailedSubscription != 0)
        eng::SceneManager::UnsubscribeSceneLoadFailed(sceneLoadFailedSubscription);
    if (levelLoadFailedSubscription != 0 && subscribedNavigation)
        subscribedNavigation->LevelLoadFailedEvent().Unsubscribe(levelLoadFailedSubscription);
    // Cleared even when the navigation has gone, so a repeated call does nothing.
    sceneLoadedSubscription = 0;
    sceneLoadFailedSubscription = 0;
    levelLoadFailedSubscription = 0;
    subscribedNavigation.reset();
}

}  // namespace game
