/*
 * Keeps preference-backed text stores by name, and reads a store's text when it is first asked
 * for, not when it is registered.
 */
#include "game/progress/UserPrefsIOFactory.h"

#include <stdexcept>

namespace game {

UserPrefsIOFactory::UserPrefsIOFactory() {
    RegisterContentIOName(GAME_STATE);
}

void UserPrefsIOFactory::RegisterContentIOName(const std::string& name) {
    if (contentIOs_.count(name)) throw std::invalid_argument("Content IO is already registered: " + name);
    contentIOs_.emplace(name, std::make_unique<UserPrefsIO>(name));
}

bool UserPrefsIOFactory::IsContentIONameRegistered(const std::string& name) const {
    return contentIOs_.count(name) != 0;
}

IContentIO& UserPrefsIOFactory::GetContentIO(const std::string& name) {
    const auto it = contentIOs_.find(name);
    if (it == contentIOs_.end()) throw ContentIONotRegisteredError(name);
    UserPrefsIO& io = *it->second;
    // Load marks the store as loaded even if the read failed, so later requests do not retry it.
    if (!io.Loaded()) io.Load();
    return io;
}

}  // namespace game
