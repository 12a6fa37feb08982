#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The base of the components that carry a level's script: an object's events or the
// level's. Both can drop their commands, or only those imported from files.
class EventBehaviour : public eng::Behaviour {
  public:
    virtual void RemoveAllEvents() = 0;
    virtual void RemoveAllImportedEvents() = 0;
};

}  // namespace game
