#pragma once

namespace game {

// The events the traveler raises on objects of the level: a travel node's "traveler reached
// me" list and the mammoth's own "the last node came into view" list. Implemented by the
// object-event component of the level scripts (which sit above the traveler); the traveler
// finds it with GetComponent on the node or on itself. Neither event carries parameters.
class ITravelEventsRaiser {
  public:
    virtual ~ITravelEventsRaiser() = default;
    virtual void RaiseTravelNodeReached() = 0;
    virtual void RaiseLastTravelNodeVisible() = 0;
};

}  // namespace game
