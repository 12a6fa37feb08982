#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/LevelObject.h"
#include "game/menus/LevelButtonBehaviour.h"
#include "game/menus/SwipeElementBehaviour.h"

namespace game {

class LevelSelectMenu;

// One page of the level selection: a concept's title and description over a grid of its
// numbered level buttons, five to a row. Buttons are made from `levelButton` on demand and
// kept in a pool, so filling the page again reuses them.
class LevelSelectionScrollElementBehaviour : public SwipeElementBehaviour {
  public:
    static constexpr int BUTTONS_PER_ROW = 5;

    // Scene data.
    eng::Ref<eng::Text> titleLabel;
    eng::Ref<eng::Text> subtitleLabel;
    eng::Ref<eng::RectTransform> panelLevelButtons;
    eng::TemplateAsset levelButton;
    // Canvas units: x of the first column, column and row spacing.
    int anchorPositionLeft = 90;
    int widthBetweenButtons = 95;
    int heightBetweenButtons = 75;

    std::vector<eng::Ref<eng::GameObject>> levelButtons;
    std::vector<eng::Ref<LevelButtonBehaviour>> levelButtonsActive;

    // Shows concept `conceptID` with its levels numbered from `firstLevelNumber`. A concept
    // the learning concepts do not describe is logged and shown untitled; its buttons play.
    void Init(const std::string& conceptID,
              const std::vector<std::shared_ptr<const LevelObject>>& levelObjects, int firstLevelNumber,
              LevelSelectMenu* levelSelectMenu);
    // One of its buttons holds navigation's current level.
    bool IsCurrent() const;

    void OnBeginSwipe() override;
    void OnEndSwipe() override;

  private:
    void ShowTexts(const std::string& conceptID);
    LevelButtonBehaviour* ButtonAt(std::size_t i);
};

}  // namespace game
