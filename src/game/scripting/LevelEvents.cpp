/*
 * Keeps a level's restart event list, settling its manager on each access and passing it to
 * EventManagerHelpers for clean-up and validation.
 */
#include "game/scripting/LevelEvents.h"

#include "engine/core/Reflect.h"
#include "game/scripting/EventManagerHelpers.h"

namespace game {

EventManager& LevelEvents::OnRestart() {
    onRestart = EventManagerHelpers::EnsureEventManager(onRestart);
    return *onRestart;
}

void LevelEvents::Dispose() {
    // The helper needs the manager still in the field, so the reset comes second.
    EventManagerHelpers::Dispose(onRestart);
    onRestart.reset();
}

void LevelEvents::DisposeOfAllImportedCommands() {
    EventManagerHelpers::DisposeOfImportedCommands(onRestart);
}

void LevelEvents::OnValidate() {
    EventManagerHelpers::OnValidate(onRestart);
}

ICEFALL_REFLECT(LevelEvents, void) {
    type.Field("onRestart", &LevelEvents::onRestart);
}

}  // namespace game
