/*
 * Keeps one in-memory store per registered name; the constructor registers the saved game's name,
 * and another name must be registered before GetContentIO can return its store.
 */
#include "game/progress/InMemoryContentIOFactory.h"

#include <stdexcept>

#include "game/progress/UserPrefsIOFactory.h"

namespace game {

InMemoryContentIOFactory::InMemoryContentIOFactory() {
    RegisterContentIOName(UserPrefsIOFactory::GAME_STATE);
}

void InMemoryContentIOFactory::RegisterContentIOName(const std::string& name) {
    // emplace leaves an existing entry alone, so a repeated name throws while the first store
    // keeps its text.
    if (!contentIOs_.emplace(name, std::make_unique<InMemoryContentIO>()).second)
        throw std::invalid_argument("Content IO is already registered: " + name);
}

bool InMemoryContentIOFactory::IsContentIONameRegistered(const std::string& name) const {
    return contentIOs_.count(name) != 0;
}

IContentIO& InMemoryContentIOFactory::GetContentIO(const std::string& name) {
    const auto it = contentIOs_.find(name);
    if (it == contentIOs_.end()) throw ContentIONotRegisteredError(name);
    return *it->second;
}

}  // namespace game
