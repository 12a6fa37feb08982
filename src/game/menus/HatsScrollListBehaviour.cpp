/*
 * Builds the row of hat cards and keeps each card's opacity in step with its position. Start
 * matches the placed cards to the catalogue, hides the surplus and hands the rest to the base
 * swipe list through objectsToSwipe. From then on Update lets the base class move the row, reads
 * the arrow keys, and fades the cards last so that the opacity follows this frame's positions.
 * Until Start has run, Select only records the choice.
 */
#include "game/menus/HatsScrollListBehaviour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/progress/HatsManager.h"
#include "game/traveler/MammothBehaviour.h"

namespace game {

ICEFALL_REFLECT(HatsScrollListBehaviour, SwipeBehaviour) {
    type.Field("scrollListElements", &HatsScrollListBehaviour::scrollListElements);
}

void HatsScrollListBehaviour::Start() {
    SwipeBehaviour::Start();
    objectsToSwipe.clear();
    MammothBehaviour* mammoth = nullptr;
    if (eng::GameObject* traveler = eng::GameObject::Find(MammothBehaviour::TRAVELER_OBJECT_NAME))
        mammoth = traveler->GetComponent<MammothBehaviour>();
    const HatsManager* catalogue = HatsManager::Instance();
    // Without a catalogue the count is 0, so every placed card is hidden and the row is empty.
    const std::size_t hats = catalogue ? catalogue->AllHatDefs().size() : 0;
    if (hats > scrollListElements.size()) {
        eng::Log::Error("Hats menu: the catalogue has " + std::to_string(hats) +
                        " hats but the menu has only " + std::to_string(scrollListElements.size()) +
                        " hat cards; the hats after the last card cannot be chosen here");
    }
    for (std::size_t i = 0; i < scrollListElements.size(); ++i) {
        HatsScrollElementBehaviour* card = scrollListElements[i].get();
        if (!card) continue;
        if (i >= hats) {
            card->gameObject().SetActive(false);
            continue;
        }
        card->gameObject().SetActive(true);
        // The card gets its number before Init, because Init finds its hat through index().
        card->SetScrollList(this, static_cast<int>(i));
        card->Init(mammoth);
        objectsToSwipe.emplace_back(card);
    }
    // Applies the index that Select may have stored before the start, now that the row has its
    // cards.
    SetIdxObjectSelected(idxObjectSelected);
    started_ = true;
    FadeCardsOutsideView();
}

void HatsScrollListBehaviour::Select(int idx) {
    // An empty list would switch itself off, and a list switched off before its start never
    // starts.
    if (started_)
        SetIdxObjectSelected(idx);
    else
        idxObjectSelected = idx;
}

void HatsScrollListBehaviour::Update() {
    SwipeBehaviour::Update();
    if (!started_) return;
    // With both arrows pressed in one frame the left one wins, unless the first hat is already
    // selected. The bounds keep the target between 0 and MaxSelectableIndex().
    if (eng::Input::GetKeyDown(eng::KeyCode::LeftArrow) && idxObjectSelected > 0) {
        ScrollTo(idxObjectSelected - 1, 1.0f, false);
    } else if (eng::Input::GetKeyDown(eng::KeyCode::RightArrow) && idxObjectSelected < MaxSelectableIndex()) {
        ScrollTo(idxObjectSelected + 1, 1.0f, false);
    }
    FadeCardsOutsideView();
}

float HatsScrollListBehaviour::CardOpacity(int i) const {
    if (i < 0 || i >= count()) return 0.0f;
    const SwipeElementBehaviour* card = objectsToSwipe[static_cast<std::size_t>(i)].get();
    const float spacing = std::fabs(distanceBetweenObjects.x);
    // Written as a negated comparison so that a NaN spacing is caught as well as zero; either
    // would spoil the division below.
    if (!card || !(spacing > 0.0f)) return 1.0f;
    const float onView = static_cast<float>(std::max(1, nbObjectsToDisplay));
    const float middle = centerPosition.x + distanceBetweenObjects.x * (onView - 1.0f) * 0.5f;
    const float halfView = spacing * (onView - 1.0f) * 0.5f;
    // Distance past the outermost card on view; negative inside the view, which the clamp turns
    // into full opacity. With 3 cards on view, spacing 200 and centre 0, the middle is 200 and the
    // half view 200. A card at 500 is then 100 beyond, giving 0.5, and one at 600 is invisible.
    const float beyond = std::fabs(card->transform().localPosition.x - middle) - halfView;
    return std::clamp(1.0f - beyond / spacing, 0.0f, 1.0f);
}

void HatsScrollListBehaviour::FadeCardsOutsideView() {
    for (int i = 0; i < count(); ++i) {
        SwipeElementBehaviour* card = objectsToSwipe[static_cast<std::size_t>(i)].get();
        if (!card) continue;
        const float alpha = CardOpacity(i);
        for (eng::Image* image : card->gameObject().GetComponentsInChildren<eng::Image>()) {
            image->color.a = alpha;
            // Only images that sit on a button's own object are switched; at exactly half opacity
            // the card already takes no taps.
            if (image->gameObject().GetComponent<eng::Button>()) image->raycastTarget = alpha > 0.5f;
        }
    }
}

}  // namespace game
