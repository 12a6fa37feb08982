/*
 * Fills one hat card from the hat catalogue and lets a tap dress the mammoth. Init looks up the
 * hat by the card's index, stores its ID and lock state, and chooses the picture. The lock state
 * then governs everything else: whether the button is enabled, whether it comes back on after a
 * swipe, and whether OnClick passes the ID to the mammoth.
 */
#include "game/menus/HatsScrollElementBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/common/DataError.h"
#include "game/progress/HatsManager.h"
#include "game/traveler/MammothBehaviour.h"

namespace game {

ICEFALL_REFLECT(HatsScrollElementBehaviour, SwipeElementBehaviour) {
    type.Field("buttonComponent", &HatsScrollElementBehaviour::buttonComponent)
        .Field("imageHat", &HatsScrollElementBehaviour::imageHat)
        .Field("spriteHatLocked", &HatsScrollElementBehaviour::spriteHatLocked)
        .Method("OnClick", &HatsScrollElementBehaviour::OnClick);
}

eng::Vector2 HatsScrollElementBehaviour::FitHatSize(eng::Vector2 size) {
    const float w = std::isfinite(size.x) && size.x > 0.0f ? size.x : 0.0f;
    const float h = std::isfinite(size.y) && size.y > 0.0f ? size.y : 0.0f;
    float a = 1.0f;
    if (w > MAX_WIDTH_HAT) a = std::min(MAX_WIDTH_HAT / w, 1.0f);
    if (h > MAX_HEIGHT_HAT && MAX_HEIGHT_HAT / h < a) a = MAX_HEIGHT_HAT / h;
    return {a * w, a * h};
}

void HatsScrollElementBehaviour::Init(MammothBehaviour* mammoth) {
    mammothBehaviour = mammoth;
    const HatsManager* catalogue = HatsManager::Instance();
    const std::vector<HatDef>* hats = catalogue ? &catalogue->AllHatDefs() : nullptr;
    const int i = index();
    std::shared_ptr<eng::Sprite> picture;
    if (hats && i >= 0 && i < static_cast<int>(hats->size())) {
        const HatDef& hat = (*hats)[static_cast<std::size_t>(i)];
        ID = hat.ID;
        isLocked = hat.isLocked;
        if (!isLocked) {
            picture = catalogue->GetSpriteHat(ID);
            if (!picture) {
                // Offered as locked: a hat that cannot be drawn is not one to put on.
                eng::Log::Error("Hats menu: the hat '" + DataError::Excerpt(ID) +
                                "' has no picture in the hats sprite sheet; it is shown locked");
                // Set before the shared code below, which then picks the locked picture and
                // disables the button.
                isLocked = true;
            }
        }
    } else {
        ID.clear();
        isLocked = true;
    }
    if (isLocked) picture = spriteHatLocked;
    // Done before the image check, so a card without an image still gets the right button state.
    if (buttonComponent) buttonComponent->SetEnabled(!isLocked);
    eng::Image* image = imageHat.get();
    if (!image) return;
    image->sprite = picture;
    if (auto* rect = image->gameObject().GetComponent<eng::RectTransform>())
        rect->sizeDelta = picture ? FitHatSize(picture->pixelSize()) : eng::Vector2{0.0f, 0.0f};
}

void HatsScrollElementBehaviour::OnBeginSwipe() {
    if (buttonComponent) buttonComponent->SetEnabled(false);
}

void HatsScrollElementBehaviour::OnEndSwipe() {
    // A locked card stays disabled after the swipe too.
    if (buttonComponent) buttonComponent->SetEnabled(!isLocked);
}

void HatsScrollElementBehaviour::OnClick() {
    SwipeElementBehaviour::OnClick();
    // Read after the base click: if that started a swipe, OnBeginSwipe has disabled the button and
    // the hat is not changed.
    if (isLocked || !buttonComponent || !buttonComponent->enabled()) return;
    // ChangeHat saves the game at once (and logs a save that failed), so the hat is still
    // worn when the app is closed in the level.
    if (MammothBehaviour* mammoth = mammothBehaviour.get()) mammoth->ChangeHat(ID);
}

}  // namespace game
