#include "game/scripting/GameObjectEventBehaviour.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/scripting/EventManagerHelpers.h"

namespace game {

ICEFALL_REFLECT(GameObjectEventBehaviour, EventBehaviour) {
    type.Field("events", &GameObjectEventBehaviour::events);
}

namespace {

EventParameters Parameters(EventParameterMap map) {
    return std::make_shared<const EventParameterMap>(std::move(map));
}

// Where `component` stands among its object's event components, so a piece's matching
// component is found even on an object that carries more than one.
std::size_t IndexAmongEventComponents(const GameObjectEventBehaviour& component) {
    const std::vector<GameObjectEventBehaviour*> all =
        component.gameObject().GetComponents<GameObjectEventBehaviour>();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == &component) return i;
    }
    return 0;
}

GameObjectEventBehaviour* EventComponentAt(eng::GameObject* piece, std::size_t index) {
    if (!piece) return nullptr;
    const std::vector<GameObjectEventBehaviour*> all = piece->GetComponents<GameObjectEventBehaviour>();
    return index < all.size() ? all[index] : nullptr;
}

}  // namespace

void GameObjectEventBehaviour::Awake() {
    polyRenderer =
        eng::Ref<PolygonRendererBehaviour>(gameObject().GetComponentInChildren<PolygonRendererBehaviour>());
    if (!polyRenderer)
        polyRenderer =
            eng::Ref<PolygonRendererBehaviour>(gameObject().GetComponent<PolygonRendererBehaviour>());

    // Told before the objects of a scene go, whoever unloads it; an object that goes with its
    // scene is not removed by play.
    sceneUnloadingSubscription = eng::SceneManager::SubscribeSceneUnloading(
        [self = eng::Ref<GameObjectEventBehaviour>(this)](eng::Scene& scene) {
            if (GameObjectEventBehaviour* alive = self.get(); alive && alive->gameObject().scene() == &scene)
                alive->ForgetDestroyCommands();
        });
}

void GameObjectEventBehaviour::Start() {
    events.OnStart().Trigger(nullptr);
    if (PolygonRendererBehaviour* poly = polyRenderer.get()) {
        resizeSource = polyRenderer;
        resizeSubscription = poly->ResizeEvent.Subscribe(
            [self = eng::Ref<GameObjectEventBehaviour>(this)](PolygonRendererBehaviour& sender,
                                                              PolygonRendererBehaviour::ResizeEventArgs& e) {
                if (GameObjectEventBehaviour* alive = self.get()) alive->OnResizeEvent(sender, e);
            });
    }
    levelUnloaded.Subscribe(&ILevelNavigationManager::LevelUnloadedEvent,
                            [self = eng::Ref<GameObjectEventBehaviour>(this)] {
                                if (GameObjectEventBehaviour* alive = self.get()) alive->OnLevelUnloading();
                            });
    startWasTriggered = true;
}

void GameObjectEventBehaviour::OnEnable() {
    // The first enabling comes before the start, which raises the start event itself.
    if (startWasTriggered) events.OnStart().Trigger(nullptr);
}

void GameObjectEventBehaviour::OnDestroy() {
    // Subscriptions go first: a destroy command that throws must not leave a handler behind.
    Unsubscribe();
    struct DropEventsAfterwards {
        GameObjectEventBehaviour& owner;
        ~DropEventsAfterwards() { owner.RemoveAllEvents(); }
    } dropAfterwards{*this};
    events.OnDestroy().Trigger(nullptr);
}

void GameObjectEventBehaviour::Unsubscribe() {
    if (PolygonRendererBehaviour* poly = resizeSource.get())
        poly->ResizeEvent.Unsubscribe(resizeSubscription);
    resizeSource.reset();
    levelUnloaded.Unsubscribe();
    if (sceneUnloadingSubscription != 0)
        eng::SceneManager::UnsubscribeSceneUnloading(sceneUnloadingSubscription);
    sceneUnloadingSubscription = 0;
}

void GameObjectEventBehaviour::OnApplicationQuit() {
    ForgetDestroyCommands();
}

void GameObjectEventBehaviour::OnLevelUnloading() {
    ForgetDestroyCommands();
}

void GameObjectEventBehaviour::ForgetDestroyCommands() {
    EventManagerHelpers::ClearEvent(events.onDestroy);
}

void GameObjectEventBehaviour::RaiseContact(EventManager& manager, EventParameter contact) {
    EventParameterMap parameters;
    parameters.emplace("go1", EventParameter(&gameObject()));
    parameters.emplace("collision", std::move(contact));
    manager.Trigger(Parameters(std::move(parameters)));
}

void GameObjectEventBehaviour::OnCollisionEnter2D(const eng::Collision2D& collision) {
    RaiseContact(events.OnCollision(), EventParameter(collision));
}

void GameObjectEventBehaviour::OnCollisionExit2D(const eng::Collision2D& collision) {
    RaiseContact(events.OnCollisionEnd(), EventParameter(collision));
}

void GameObjectEventBehaviour::OnPointerDown() {
    events.OnTouchEnter().Trigger(nullptr);
}

void GameObjectEventBehaviour::OnPointerUp() {
    // The engine sends the release to the collider the press began on.
    events.OnTouchExited().Trigger(nullptr);
}

void GameObjectEventBehaviour::OnResizeEvent(PolygonRendererBehaviour&,
                                             PolygonRendererBehaviour::ResizeEventArgs& e) {
    EventParameterMap parameters;
    parameters.emplace("go", EventParameter(&gameObject()));
    parameters.emplace("factor", EventParameter(static_cast<float>(e.NewSizeFactor)));
    events.OnResize().Trigger(Parameters(std::move(parameters)));
}

void GameObjectEventBehaviour::Split(eng::GameObject*, eng::GameObject*) {}

void GameObjectEventBehaviour::CleanupBeforeSplit(eng::GameObject* left, eng::GameObject* right) {
    EventParameterMap parameters;
    parameters.emplace("originalgo", EventParameter(&gameObject()));
    parameters.emplace("go1", EventParameter(left));
    parameters.emplace("go2", EventParameter(right));

    // Each piece copied every command of this object; only those meant to survive a cut stay
    // (the touch lists keep all of theirs).
    const std::size_t index = IndexAmongEventComponents(*this);
    if (GameObjectEventBehaviour* piece = EventComponentAt(left, index)) piece->CleanEventsBeforeSplit();
    if (GameObjectEventBehaviour* piece = EventComponentAt(right, index)) piece->CleanEventsBeforeSplit();

    events.OnAfterSplit().Trigger(Parameters(std::move(parameters)));
    // The cut object is removed next: that is not a destruction by play.
    ForgetDestroyCommands();
}

void GameObjectEventBehaviour::AfterSplit(eng::GameObject*) {}

}  // namespace game
