#pragma once

#include "game/scripting/IEventManager.h"

namespace game {

// The events of a scene object that other components raise or add commands to.
class IGameObjectEvents {
  public:
    virtual ~IGameObjectEvents() = default;
    virtual IEventManager& OnTouchEnter() = 0;
    virtual IEventManager& OnTouchReleased() = 0;
    virtual IEventManager& OnTouchExited() = 0;
    virtual IEventManager& OnAfterSplit() = 0;
    virtual IEventManager& OnCollision() = 0;
    virtual IEventManager& OnCollisionEnd() = 0;
    virtual IEventManager& OnResize() = 0;
    virtual IEventManager& OnTravelNodeReached() = 0;
    virtual void Dispose() = 0;
};

}  // namespace game
