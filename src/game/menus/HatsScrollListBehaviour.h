#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/menus/HatsScrollElementBehaviour.h"
#include "game/menus/SwipeBehaviour.h"

namespace game {

// The hats menu's swipe list: one card per hat of the catalogue, in catalogue order. The
// left and right arrow keys move it one hat at a time. The panel has room for the cards on
// view only: the others fade out beyond its edges and take no taps.
class HatsScrollListBehaviour : public SwipeBehaviour {
  public:
    // Scene data: the cards placed in the menu, at least one per hat. Surplus cards are
    // hidden; hats beyond the last card are logged and cannot be chosen.
    std::vector<eng::Ref<HatsScrollElementBehaviour>> scrollListElements;

    void Start() override;
    void Update() override;

    // Selects hat `idx` and lays the row out; before the list has started (the menu opens in
    // the same frame) the choice is kept for the start, which lays the row out itself.
    void Select(int idx);

    // How much of card i shows (0..1): cards on view show whole, a card gliding out of the
    // view fades over one spacing, so the row never spills past the menu's panel.
    float CardOpacity(int i) const;

  private:
    void FadeCardsOutsideView();
    bool started_ = false;
};

}  // namespace game
