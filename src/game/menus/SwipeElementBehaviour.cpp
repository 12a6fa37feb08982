/*
 * Turns a tap on an element into a glide just long enough to bring it into view; an element
 * without a list ignores the tap.
 */
#include "game/menus/SwipeElementBehaviour.h"

#include "engine/core/Reflect.h"
#include "game/menus/SwipeBehaviour.h"

namespace game {

ICEFALL_REFLECT(SwipeElementBehaviour, eng::Behaviour) {
    type.Method("OnClick", &SwipeElementBehaviour::OnClick);
}

void SwipeElementBehaviour::SetScrollList(SwipeBehaviour* list, int idx) {
    scrollList = list;
    idxScrollElement = idx;
}

void SwipeElementBehaviour::OnClick() {
    SwipeBehaviour* list = scrollList.get();
    if (!list) return;
    const int sel = list->GetIdObjectSelected();
    const int w = list->nbObjectsToDisplay - 1;
    // With 3 on view and 2 selected, 2 to 4 are visible: a tap on 6 scrolls to 4.
    if (idxScrollElement > sel + w)
        list->ScrollTo(idxScrollElement - w, 1.0f, false);
    else if (idxScrollElement < sel)
        list->ScrollTo(idxScrollElement, 1.0f, false);
}

}  // namespace game
