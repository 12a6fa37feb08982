#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/menus/LevelSelectionScrollListBehaviour.h"
#include "game/services/SoundFX.h"

namespace game {

// The level selection of one package (scene "LevelSelectMenu"): a page per concept, each
// level a button; the home button and the back button return to the main menu on the same
// world. Once a scene load has begun (a level, or the main menu) further taps are ignored,
// so a double tap never loads twice; a load that fails gives the taps back.
class LevelSelectMenu : public eng::Behaviour {
  public:
    // The package to show; set by the main menu, cleared when used.
    static inline std::optional<std::string> packageID;

    // Scene data.
    eng::Ref<eng::GameObject> levelSelectionMenu;
    eng::Ref<LevelSelectionScrollListBehaviour> levelSelectionScrollList;
    // Played on every tap of a button of the menu.
    SoundFX buttonTapSoundFX;

    std::string currentPackageID;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Bound to the home button; the back button does the same.
    void OnClickHomeButton();
    // Bound to the menu's buttons in scene data; level buttons call it themselves.
    void PlayButtonTap();
    // Shows the loading screen and asks navigation for the level. Ignored while a load is
    // under way; when navigation does not start one, the loading screen comes down again,
    // the failure is logged and the menu takes taps again.
    void LoadLevel(const std::string& levelID);
    // Shows the loading screen and asks navigation for the level, with no menu to guard it;
    // false when no load began.
    static bool ShowLoadingScreenAndGotoLevel(const std::string& levelID);

    bool loadStarted() const { return loadStarted_; }

  private:
    bool loadStarted_ = false;
};

}  // namespace game
