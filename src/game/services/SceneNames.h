#pragma once

#include <string>

namespace game {

// The names of the scenes the game loads by name; a level's own scene is named by its ID.
struct SceneNames {
    static constexpr const char* LOADING_SCREEN_SCENE_NAME = "LoadingScreen";
    static constexpr const char* PARENTAL_GATE_SCENE_NAME = "ParentalGate";
    static constexpr const char* MORE_LEVEL_POPUP_SCENE_NAME = "MoreLevelPopup";
    static constexpr const char* MAIN_MENU_SCENE_NAME = "MainMenu";
    static constexpr const char* LEVEL_SELECT_SCENE_NAME = "LevelSelectMenu";
    static constexpr const char* LEVEL_OVERLAY_SCENE_NAME = "LevelOverlay";
    static constexpr const char* PAUSE_MENU_SCENE_NAME = "PauseMenu";
    static constexpr const char* RATING_DIALOG_SCENE_NAME = "RatingDialog";

    // "ParentMenu_tomewell" in the Tomewell edition, else "ParentMenu".
    static std::string PARENT_MENU_SCENE_NAME();
    // The same for a given edition (tests).
    static std::string ParentMenuSceneName(bool tomewell);
};

}  // namespace game
