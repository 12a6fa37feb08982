/*
 * Runs a world card from its set-up through swipes and taps. Init stores the package and the click
 * callback, fills in the title and works out the glow from the list's selection and the current
 * level, so the card needs its list and index beforehand. A swipe turns the button and the glow
 * off; its end enables the button and works the glow out again.
 */
#include "game/menus/WorldSelectionScrollElementBehaviour.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/menus/SwipeBehaviour.h"
#include "game/services/LocalizationManager.h"

namespace game {

ICEFALL_REFLECT(WorldSelectionScrollElementBehaviour, SwipeElementBehaviour) {
    type.Field("animCurrentWorld", &WorldSelectionScrollElementBehaviour::animCurrentWorld)
        .Field("buttonComponent", &WorldSelectionScrollElementBehaviour::buttonComponent)
        .Field("titleLabel", &WorldSelectionScrollElementBehaviour::titleLabel)
        .Method("OnClick", &WorldSelectionScrollElementBehaviour::OnClick);
}

void WorldSelectionScrollElementBehaviour::Init(std::shared_ptr<const PackageObject> world,
                                                std::function<void(const std::string&)> onClick) {
    package = std::move(world);
    onClickLevelButton = std::move(onClick);
    if (titleLabel && package) {
        // Without a localization manager the label keeps the text and font it already has.
        if (LocalizationManager* strings = LocalizationManager::Instance()) {
            titleLabel->text = strings->GetString(package->title);
            titleLabel->font = strings->GetFont(FontAssetType::FRIENDLY);
        }
    }
    AdvertizeAsCurrentWorldIfNeeded();
}

void WorldSelectionScrollElementBehaviour::AdvertizeAsCurrentWorldIfNeeded() {
    if (!package) return;
    const SwipeBehaviour* owner = list();
    const ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    const LevelNavInfo* current = navigation ? navigation->CurrentLevel() : nullptr;
    // A missing list, navigation manager or current level counts as not current, so the glow stops
    // rather than keeping its last state.
    const bool selected = owner && owner->GetIdObjectSelected() == index();
    PlayCurrentWorld(selected && current && current->PackageInfo().ID == package->ID);
}

void WorldSelectionScrollElementBehaviour::PlayCurrentWorld(bool play) {
    eng::Animation* anim = animCurrentWorld.get();
    if (!anim) return;
    if (play) {
        anim->gameObject().SetActive(true);
        // This can run several times for the same selection; a glow already under way goes on
        // instead of starting over.
        if (!anim->isPlaying()) anim->Play();
    } else {
        anim->Stop();
        anim->gameObject().SetActive(false);
    }
}

void WorldSelectionScrollElementBehaviour::OnBeginSwipe() {
    if (buttonComponent) buttonComponent->SetEnabled(false);
    PlayCurrentWorld(false);
}

void WorldSelectionScrollElementBehaviour::OnEndSwipe() {
    if (buttonComponent) buttonComponent->SetEnabled(true);
    AdvertizeAsCurrentWorldIfNeeded();
}

void WorldSelectionScrollElementBehaviour::OnClick() {
    if (!package) return;
    SwipeBehaviour* owner = list();
    if (!owner) return;
    // Unlike the base class, which leaves a visible element where it is, a card on view but not
    // selected also glides. The tap that opens the package is one made once the card is the
    // selected one.
    if (owner->GetIdObjectSelected() != index()) {
        owner->ScrollTo(index(), 1.0f, false);
    } else if (onClickLevelButton) {
        // A copy: opening the level selection replaces the scene this card lives in.
        const auto open = onClickLevelButton;
        open(package->ID);
    }
}

}  // namespace game
