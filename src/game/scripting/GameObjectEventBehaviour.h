#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "game/common/ISplitteableComponent.h"
#include "game/common/ITravelEventsRaiser.h"
#include "game/common/LevelNavSubscription.h"
#include "game/scripting/EventBehaviour.h"
#include "game/scripting/GameObjectEvents.h"
#include "game/shapes/PolygonRendererBehaviour.h"

namespace game {

// Raises an object's events at their moments: its start (and each re-enabling after it), a
// touch, a collision, a resize of its polygon, its cut into two pieces and its destruction.
//
// Destroy commands are for objects removed during play (an object knocked away by another):
// the destroy list is emptied before a cut removes the object, when navigation leaves the
// level, when the engine unloads the object's scene (a direct scene load, UnloadScene, the
// end of the run) and when the application quits, so no teardown ever runs them.
class GameObjectEventBehaviour : public EventBehaviour,
                                 public ISplitteableComponent,
                                 public ITravelEventsRaiser {
  public:
    GameObjectEvents events;  // level data

    // Found at creation: the object's own polygon renderer or its first active descendant's.
    eng::Ref<PolygonRendererBehaviour> polyRenderer;
    bool startWasTriggered = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnCollisionExit2D(const eng::Collision2D& collision) override;
    void OnPointerDown() override;
    void OnPointerUp() override;

    void OnResizeEvent(PolygonRendererBehaviour& sender, PolygonRendererBehaviour::ResizeEventArgs& e);
    void OnLevelUnloading();

    // ISplitteableComponent
    void Split(eng::GameObject* left, eng::GameObject* right) override;
    void CleanupBeforeSplit(eng::GameObject* left, eng::GameObject* right) override;
    void AfterSplit(eng::GameObject* otherGO) override;

    // ITravelEventsRaiser: the traveler reached this node; the mammoth sees its way to the
    // last node clear. Raised without parameters.
    void RaiseTravelNodeReached() override;
    void RaiseLastTravelNodeVisible() override;

    void RemoveAllEvents() override { events.Dispose(); }
    void RemoveAllImportedEvents() override { events.DisposeOfAllImportedCommands(); }
    void CleanEventsBeforeSplit() { events.CleanEventsBeforeSplit(); }
    void OnValidate() { events.OnValidate(); }

  protected:
    // Raises `manager` with "go1" = this object and "collision" = `contact` (a collision
    // record, or the other collider of a trigger area).
    void RaiseContact(EventManager& manager, EventParameter contact);

  private:
    // Empties the destroy list: the object goes with its level, not by play.
    void ForgetDestroyCommands();
    void Unsubscribe();

    // Every event component of a runtime listens through one subscription to its scene
    // unloads (a level's teardown then costs the same per object however many there are).
    static void ListenForSceneUnloading(GameObjectEventBehaviour& component);
    static void StopListeningForSceneUnloading(GameObjectEventBehaviour& component);

    eng::Ref<PolygonRendererBehaviour> resizeSource;
    int resizeSubscription = 0;
    // The runtime whose scene unloads this component hears, while it listens.
    eng::Runtime* listeningIn = nullptr;
    LevelNavSubscription levelUnloaded;
};

}  // namespace game
