/*
 * Fills one page with level buttons and decides when they may be clicked. Init writes the texts
 * through ShowTexts, then takes one button per level from ButtonAt, which grows the levelButtons
 * pool, and records it in levelButtonsActive. IsCurrent and both swipe handlers read that second
 * list, so they must follow Init and see only the levels it last showed. A swipe turns the clicks
 * off, and its end turns them on again for the selected page alone.
 */
#include "game/menus/LevelSelectionScrollElementBehaviour.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/menus/LevelSelectMenu.h"
#include "game/menus/SwipeBehaviour.h"
#include "game/progress/LearningConceptsManager.h"
#include "game/services/LocalizationManager.h"

namespace game {

ICEFALL_REFLECT(LevelSelectionScrollElementBehaviour, SwipeElementBehaviour) {
    type.Field("titleLabel", &LevelSelectionScrollElementBehaviour::titleLabel)
        .Field("subtitleLabel", &LevelSelectionScrollElementBehaviour::subtitleLabel)
        .Field("panelLevelButtons", &LevelSelectionScrollElementBehaviour::panelLevelButtons)
        .Field("levelButton", &LevelSelectionScrollElementBehaviour::levelButton)
        .Field("anchorPositionLeft", &LevelSelectionScrollElementBehaviour::anchorPositionLeft)
        .Range(-100000, 100000)
        .Field("widthBetweenButtons", &LevelSelectionScrollElementBehaviour::widthBetweenButtons)
        .Range(-100000, 100000)
        .Field("heightBetweenButtons", &LevelSelectionScrollElementBehaviour::heightBetweenButtons)
        .Range(-100000, 100000);
}

void LevelSelectionScrollElementBehaviour::Init(
    const std::string& conceptID, const std::vector<std::shared_ptr<const LevelObject>>& levelObjects,
    int firstLevelNumber, LevelSelectMenu* levelSelectMenu) {
    ShowTexts(conceptID);
    // Emptied first, so a page filled again does not keep entries for the levels it showed before.
    levelButtonsActive.clear();
    // The buttons are handed this callback and may call it much later, so it holds a Ref and
    // checks it instead of using a bare this.
    const std::function<void()> onClickPage = [self = eng::Ref<LevelSelectionScrollElementBehaviour>(this)] {
        if (self) self->OnClick();
    };
    for (std::size_t i = 0; i < levelObjects.size(); ++i) {
        LevelButtonBehaviour* button = ButtonAt(i);
        // ButtonAt has already logged the reason. Going on would repeat the same error for each
        // remaining level.
        if (!button) break;
        eng::GameObject& go = button->gameObject();
        go.SetActive(true);
        if (panelLevelButtons) go.transform().SetParent(&panelLevelButtons->transform(), false);
        if (auto* rect = go.GetComponent<eng::RectTransform>()) {
            // With the default spacing, i = 7 gives column 2 and row 1, so x = 90 + 95 * 2 = 280
            // and y = -75. Rows grow downwards, hence the minus sign.
            const int col = static_cast<int>(i) % BUTTONS_PER_ROW;
            const int row = static_cast<int>(i) / BUTTONS_PER_ROW;
            rect->anchoredPosition = {static_cast<float>(anchorPositionLeft + widthBetweenButtons * col),
                                      -static_cast<float>(row * heightBetweenButtons)};
        }
        go.transform().localScale = {0.5f, 0.5f, 0.5f};
        button->levelSelectMenu = levelSelectMenu;
        levelButtonsActive.emplace_back(button);
        button->Init(levelObjects[i], firstLevelNumber + static_cast<int>(i), onClickPage);
    }
    // The pool can be larger than this concept needs: after a fill with 12 levels, one with 8
    // hides slots 8 to 11 and keeps them for later.
    for (std::size_t i = levelObjects.size(); i < levelButtons.size(); ++i) {
        if (levelButtons[i]) levelButtons[i]->SetActive(false);
    }
}

// Returns the button in pool slot i, making new ones until that slot exists. A slot without a
// usable button gives null but stays in the pool, so asking again looks at the same slot and makes
// no further object.
LevelButtonBehaviour* LevelSelectionScrollElementBehaviour::ButtonAt(std::size_t i) {
    while (levelButtons.size() <= i) {
        eng::GameObject* made =
            eng::Instantiate(levelButton, panelLevelButtons ? &panelLevelButtons->transform() : nullptr);
        levelButtons.emplace_back(made);
    }
    eng::GameObject* go = levelButtons[i].get();
    LevelButtonBehaviour* button = go ? go->GetComponent<LevelButtonBehaviour>() : nullptr;
    if (!button) {
        eng::Log::Error("LevelSelectMenu: the level button template '" + levelButton.path + "' of page '" +
                        gameObject().name + "' has no LevelButtonBehaviour; the page shows no buttons");
    }
    return button;
}

void LevelSelectionScrollElementBehaviour::ShowTexts(const std::string& conceptID) {
    LocalizationManager* strings = LocalizationManager::Instance();
    LearningConceptsManager* concepts = LearningConceptsManager::Instance();
    const LearningConcept* record = nullptr;
    if (concepts) {
        try {
            // If this throws, record stays null and both labels below are emptied.
            record = &concepts->GetConcept(conceptID);
        } catch (const std::invalid_argument& e) {
            eng::Log::Error(std::string("LevelSelectMenu: page '") + gameObject().name + "' has no title: " +
                            e.what() + " (not in " + LearningConceptsManager::DEFAULT_FILE_NAME + ")");
        }
    }
    // The text is overwritten even when there is no key, so a reused page cannot keep the words of
    // its previous concept. Without a localization manager the font is left alone.
    const auto show = [strings](const eng::Ref<eng::Text>& label, const std::optional<std::string>& key,
                                FontAssetType font) {
        if (!label) return;
        label->text = strings && key ? strings->GetString(*key) : std::string();
        if (strings) label->font = strings->GetFont(font);
    };
    // Japanese changes the font of the title only; the subtitle asks for FRIENDLY in any language.
    const bool japanese = strings && strings->currentLanguage == LocalizationLanguage::JA;
    show(titleLabel, record ? record->titleStringID : std::nullopt,
         japanese ? FontAssetType::JAPANESE_FONT_FIX_ALT_FORMAL : FontAssetType::FRIENDLY);
    show(subtitleLabel, record ? record->descriptionStringID : std::nullopt, FontAssetType::FRIENDLY);
}

bool LevelSelectionScrollElementBehaviour::IsCurrent() const {
    const ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    // An empty current ID counts as no level, so it cannot match a button whose level has an empty
    // ID too.
    if (!navigation || navigation->CurrentLevelID().empty()) return false;
    for (const auto& button : levelButtonsActive) {
        if (button && button->LevelInfo() && button->LevelInfo()->ID == navigation->CurrentLevelID())
            return true;
    }
    return false;
}

// Clicks are off during the swipe, so a drag that passes over a button does not also press it.
void LevelSelectionScrollElementBehaviour::OnBeginSwipe() {
    for (const auto& button : levelButtonsActive) {
        if (button) button->isClickable = false;
    }
}

void LevelSelectionScrollElementBehaviour::OnEndSwipe() {
    const SwipeBehaviour* owner = list();
    // Without an owning list no page counts as selected, and the buttons stay unclickable.
    const bool selected = owner && owner->GetIdObjectSelected() == index();
    for (const auto& button : levelButtonsActive) {
        if (button) button->isClickable = selected;
    }
}

}  // namespace game
