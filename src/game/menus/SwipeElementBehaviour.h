#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class SwipeBehaviour;

// The base of an element of a swipe list. The list tells it when a swipe begins and ends
// (so an element can stop its buttons taking taps meanwhile) and knows it by its index.
class SwipeElementBehaviour : public eng::Behaviour {
  public:
    virtual void OnBeginSwipe() {}
    virtual void OnEndSwipe() {}
    // Brings the element into view: it becomes the rightmost on view when it lies right of
    // the view, the leftmost when it lies left of it; on view, nothing moves.
    virtual void OnClick();

    void SetScrollList(SwipeBehaviour* list, int idxScrollElement);
    int index() const { return idxScrollElement; }
    SwipeBehaviour* list() const { return scrollList.get(); }

  protected:
    int idxScrollElement = 0;
    eng::Ref<SwipeBehaviour> scrollList;
};

}  // namespace game
