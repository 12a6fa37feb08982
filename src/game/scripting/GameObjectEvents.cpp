/*
 * Creates a scene object's event lists on demand and runs upkeep over them. An accessor goes
 * through Ensure, which settles the field before handing out a reference. Dispose, the split
 * clean-up, the import clean-up and validation share one walk, which hands EventManagerHelpers
 * each list field, absent ones included. The three touch lists stay outside that walk, so none of
 * these four operations changes them.
 */
#include "game/scripting/GameObjectEvents.h"

#include "engine/core/Reflect.h"
#include "game/scripting/EventManagerHelpers.h"

namespace game {

// The helper's result is stored back, so the field owns the manager behind the returned reference.
// Dispose gives up that hold, so a reference should not be kept across it.
EventManager& GameObjectEvents::Ensure(std::shared_ptr<EventManager>& field) {
    field = EventManagerHelpers::EnsureEventManager(field);
    return *field;
}

template <class F>
void GameObjectEvents::ForEachNonTouchList(F&& f) {
    // Pointers to the fields themselves, not copies of the shared_ptrs, so a callback can reset
    // the member. A new list must be named here to take part in the four operations.
    for (std::shared_ptr<EventManager>* list :
         {&onStart, &onDestroy, &onAfterSplit, &onCollision, &onCollisionEnd, &onResize, &onTravelNodeReached,
          &onLastTravelNodeVisible, &onEnterApleTVSliceMode, &onExitAppleTVSliceMode})
        f(*list);
}

void GameObjectEvents::Dispose() {
    ForEachNonTouchList([](std::shared_ptr<EventManager>& list) {
        EventManagerHelpers::Dispose(list);
        list.reset();
    });
}

void GameObjectEvents::DisposeOfAllImportedCommands() {
    ForEachNonTouchList(
        [](std::shared_ptr<EventManager>& list) { EventManagerHelpers::DisposeOfImportedCommands(list); });
}

void GameObjectEvents::CleanEventsBeforeSplit() {
    ForEachNonTouchList(
        [](std::shared_ptr<EventManager>& list) { EventManagerHelpers::CleanEventBeforeSplit(list); });
}

void GameObjectEvents::OnValidate() {
    ForEachNonTouchList([](std::shared_ptr<EventManager>& list) { EventManagerHelpers::OnValidate(list); });
}

ICEFALL_REFLECT(GameObjectEvents, void) {
    type.Field("onStart", &GameObjectEvents::onStart)
        .Field("onDestroy", &GameObjectEvents::onDestroy)
        .Field("onTouchEnter", &GameObjectEvents::onTouchEnter)
        .Field("onTouchReleased", &GameObjectEvents::onTouchReleased)
        .Field("onTouchExited", &GameObjectEvents::onTouchExited)
        .Field("onAfterSplit", &GameObjectEvents::onAfterSplit)
        .Field("onCollision", &GameObjectEvents::onCollision)
        .Field("onCollisionEnd", &GameObjectEvents::onCollisionEnd)
        .Field("onResize", &GameObjectEvents::onResize)
        .Field("onTravelNodeReached", &GameObjectEvents::onTravelNodeReached)
        .Field("onLastTravelNodeVisible", &GameObjectEvents::onLastTravelNodeVisible)
        .Field("onEnterApleTVSliceMode", &GameObjectEvents::onEnterApleTVSliceMode)
        .Field("onExitAppleTVSliceMode", &GameObjectEvents::onExitAppleTVSliceMode);
}

}  // namespace game
