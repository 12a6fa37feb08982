/*
 * Null checks in front of EventManager's own methods: a null pointer makes the call do nothing,
 * except in EnsureEventManager, which creates a manager instead.
 */
#include "game/scripting/EventManagerHelpers.h"

namespace game {

std::shared_ptr<EventManager> EventManagerHelpers::EnsureEventManager(
    const std::shared_ptr<EventManager>& eventManager) {
    return eventManager ? eventManager : std::make_shared<EventManager>();
}

// The manager object itself stays alive; only its command list goes, so everyone else holding the
// same pointer sees the event empty.
void EventManagerHelpers::Dispose(const std::shared_ptr<EventManager>& eventArg) {
    if (eventArg) eventArg->Dispose();
}

void EventManagerHelpers::ClearEvent(const std::shared_ptr<EventManager>& eventArg) {
    if (eventArg) eventArg->Clear();
}

void EventManagerHelpers::DisposeOfImportedCommands(const std::shared_ptr<EventManager>& eventArg) {
    if (eventArg) eventArg->RemoveImportedCommands();
}

void EventManagerHelpers::CleanEventBeforeSplit(const std::shared_ptr<EventManager>& eventArg) {
    if (eventArg) eventArg->CleanBeforeSplit();
}

void EventManagerHelpers::OnValidate(const std::shared_ptr<EventManager>& eventArg) {
    if (eventArg) eventArg->OnValidate();
}

}  // namespace game
