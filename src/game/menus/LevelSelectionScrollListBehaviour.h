#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelSelectionScrollElementBehaviour.h"
#include "game/menus/SwipeBehaviour.h"

namespace game {

class LevelSelectMenu;

// The level selection's swipe list: one page per concept of a package, the page holding the
// current level selected.
class LevelSelectionScrollListBehaviour : public SwipeBehaviour {
  public:
    // Scene data: the package title, and the pages placed in the scene (as many as the
    // largest package has concepts; a package with more is logged and loses the rest).
    eng::Ref<eng::Text> titleLabel;
    std::vector<eng::Ref<LevelSelectionScrollElementBehaviour>> levelSelectElement;
    // Optional scene data: one mark per page placed in the scene (images, children of one
    // row), so a child sees how many pages there are and which one is shown. The shown
    // page's mark is larger and darker.
    std::vector<eng::Ref<eng::Image>> pageMarks;
    eng::Color pageMarkColor = eng::Color::white();
    eng::Color pageMarkSelectedColor = eng::Color::white();

    // Fills the pages from package `packageID`; false, with an error, when the catalogue has
    // no such package (nothing is shown then).
    bool Init(const std::string& packageID, LevelSelectMenu* levelSelectMenu);

    void Update() override;

  private:
    void ShowPageMarks();
    int markedPage_ = -1;
    float markSpacing_ = 0.0f;
};

}  // namespace game
