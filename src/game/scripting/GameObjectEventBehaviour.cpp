#include "game/scripting/GameObjectEventBehaviour.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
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

// The listening components of each live runtime and its one scene-unloading subscription.
// An entry goes with the last of its components, at the latest in its runtime's teardown,
// so a later runtime at the same address starts afresh.
struct SceneUnloadingListeners {
    int subscription = 0;
    std::unordered_set<GameObjectEventBehaviour*> components;
};

std::unordered_map<eng::Runtime*, SceneUnloadingListeners>& ListenersByRuntime() {
    static std::unordered_map<eng::Runtime*, SceneUnloadingListeners> byRuntime;
    return byRuntime;
}

}  // namespace

void GameObjectEventBehaviour::ListenForSceneUnloading(GameObjectEventBehaviour& component) {
    if (component.listeningIn) return;
    eng::Runtime& runtime = eng::Runtime::Current();
    SceneUnloadingListeners& listeners = ListenersByRuntime()[&runtime];
    if (listeners.subscription == 0) {
        listeners.subscription =
            eng::SceneManager::SubscribeSceneUnloading([runtime = &runtime](eng::Scene& scene) {
                auto found = ListenersByRuntime().find(runtime);
                if (found == ListenersByRuntime().end()) return;
                // Emptying a list destroys nothing, but a copy keeps the walk safe whatever a
                // command object's destructor does.
                const std::vector<GameObjectEventBehaviour*> listening(found->second.components.begin(),
                                                                       found->second.components.end());
                for (GameObjectEventBehaviour* c : listening) {
                    if (c->gameObject().scene() == &scene) c->ForgetDestroyCommands();
                }
            });
    }
    listeners.components.insert(&component);
    component.listeningIn = &runtime;
}

void GameObjectEventBehaviour::StopListeningForSceneUnloading(GameObjectEventBehaviour& component) {
    eng::Runtime* runtime = component.listeningIn;
    if (!runtime) return;
    component.listeningIn = nullptr;
    auto found = ListenersByRuntime().find(runtime);
    if (found == ListenersByRuntime().end()) return;
    found->second.components.erase(&component);
    if (!found->second.components.empty()) return;
    const int subscription = found->second.subscription;
    ListenersByRuntime().erase(found);
    // The subscription lives in that runtime's scene manager, reached as the current one.
    if (eng::Runtime::TryCurrent() == runtime) eng::SceneManager::UnsubscribeSceneUnloading(subscription);
}

void GameObjectEventBehaviour::Awake() {
    polyRenderer =
        eng::Ref<PolygonRendererBehaviour>(gameObject().GetComponentInChildren<PolygonRendererBehaviour>());
    if (!polyRenderer)
        polyRenderer =
            eng::Ref<PolygonRendererBehaviour>(gameObject().GetComponent<PolygonRendererBehaviour>());

    // Told before the objects of a scene go, whoever unloads it; an object that goes with its
    // scene is not removed by play.
    ListenForSceneUnloading(*this);
}

void GameObjectEventBehaviour::Start() {
    const eng::Ref<GameObjectEventBehaviour> self(this);
    events.OnStart().Trigger(nullptr);
    // A start command may have removed this object at once: it subscribes to nothing more.
    if (!self) return;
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
    StopListeningForSceneUnloading(*this);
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

void GameObjectEventBehaviour::RaiseTravelNodeReached() {
    events.OnTravelNodeReached().Trigger(nullptr);
}

void GameObjectEventBehaviour::RaiseLastTravelNodeVisible() {
    events.OnLastTravelNodeVisible().Trigger(nullptr);
}

}  // namespace game
