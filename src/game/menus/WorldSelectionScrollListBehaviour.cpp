/*
 * Pairs the scene's cards with the catalogue's packages by position and rebuilds the swipe row
 * from the cards in use. Each card receives its list and index before its own Init, which reads
 * both. The row is laid out only when it is complete, because the range of the selection depends
 * on the number of elements.
 */
#include "game/menus/WorldSelectionScrollListBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(WorldSelectionScrollListBehaviour, SwipeBehaviour) {
    type.Field("worldSelectElements", &WorldSelectionScrollListBehaviour::worldSelectElements);
}

void WorldSelectionScrollListBehaviour::Init(const LevelManager::Packages& packages,
                                             std::function<void(const std::string&)> onClickLevelButton) {
    objectsToSwipe.clear();
    if (packages.size() > worldSelectElements.size()) {
        eng::Log::Error("MainMenu: the catalogue has " + std::to_string(packages.size()) +
                        " packages but the scene has only " + std::to_string(worldSelectElements.size()) +
                        " world cards; the worlds after the last card cannot be chosen here");
    }
    for (std::size_t i = 0; i < worldSelectElements.size(); ++i) {
        WorldSelectionScrollElementBehaviour* card = worldSelectElements[i].get();
        if (!card) continue;
        // With 5 cards and 3 packages, cards 3 and 4 are hidden and stay out of the row.
        if (i >= packages.size()) {
            card->gameObject().SetActive(false);
            continue;
        }
        card->gameObject().SetActive(true);
        // The index is the place in the row, not the slot in the scene: if slot 1 is empty, the
        // card in slot 2 gets index 1, matching objectsToSwipe.
        card->SetScrollList(this, static_cast<int>(objectsToSwipe.size()));
        objectsToSwipe.emplace_back(card);
        card->Init(packages[i], onClickLevelButton);
    }
    SetIdxObjectSelected(idxObjectSelected);
    // The selection may have been clamped to the list: the glow follows the laid-out row.
    for (const auto& element : objectsToSwipe) {
        if (auto* card = dynamic_cast<WorldSelectionScrollElementBehaviour*>(element.get()))
            card->AdvertizeAsCurrentWorldIfNeeded();
    }
}

}  // namespace game
