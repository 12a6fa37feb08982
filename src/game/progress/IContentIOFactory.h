#pragma once

#include <stdexcept>
#include <string>

#include "game/progress/IContentIO.h"

namespace game {

// Asking for a store whose name was never registered.
class ContentIONotRegisteredError : public std::runtime_error {
  public:
    explicit ContentIONotRegisteredError(const std::string& name)
        : std::runtime_error("Content IO is not registered: " + name) {}
};

// The registry of named stores. A store lives as long as its factory.
class IContentIOFactory {
  public:
    virtual ~IContentIOFactory() = default;
    // Creates the store of that name; a name registered twice throws std::invalid_argument.
    virtual void RegisterContentIOName(const std::string& name) = 0;
    virtual bool IsContentIONameRegistered(const std::string& name) const = 0;
    // The store of that name, loaded on first request. Throws ContentIONotRegisteredError.
    virtual IContentIO& GetContentIO(const std::string& name) = 0;
};

}  // namespace game
