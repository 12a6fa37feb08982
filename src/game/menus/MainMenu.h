#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Template.h"
#include "game/menus/WorldSelectionScrollListBehaviour.h"
#include "game/progress/MainMenuNavigation.h"
#include "game/services/SoundFX.h"

namespace game {

// The parents' area as the main menu opens it: shown over the menu, it calls `onClose` when
// the parent leaves it. The main menu looks for one in the loaded scenes.
class IParentMenuManager {
  public:
    virtual ~IParentMenuManager() = default;
    virtual void OpenParentMenu(std::function<void()> onClose) = 0;
    // It closed during this frame (the back press that closed it is not also a quit).
    virtual bool ClosedThisFrame() const { return false; }
};

// The main menu (scene "MainMenu"): the worlds on a swipe list, the world of the current
// level selected and glowing; its parents', teachers' and sequel buttons. After a level that
// ends a package it opens on the old world and then glides to the new one. The back button
// quits, except while the parents' area is open. Once the level selection has been asked
// for, further taps are ignored.
class MainMenu : public eng::Behaviour {
  public:
    static constexpr float SCROLL_TO_NEXT_PACK_DELAY_IN_SEC = 0.25f;
    static constexpr float SCROLL_TO_NEXT_PACK_SPEED_FACTOR = 0.25f;
    static constexpr const char* MAIN_THEME_AUDIO_SOURCE_NAME = "MainThemeMusicPlayer";

    // The package to glide to after opening, and the one to show first: set by level
    // navigation (and the level selection's home button), cleared when used.
    static inline std::optional<std::string>& packageIDToNavigateTo =
        MainMenuNavigation::packageIDToNavigateTo;
    static inline std::optional<std::string>& packageIDToNavigateFrom =
        MainMenuNavigation::packageIDToNavigateFrom;

    // Scene data.
    eng::Ref<eng::GameObject> worldSelectionMenu;
    eng::Ref<WorldSelectionScrollListBehaviour> worldSelectionScrollList;
    eng::TemplateAsset mainThemePrefab;
    // Played on every tap of a button of the menu.
    SoundFX buttonTapSoundFX;

    bool parentMenuOpened = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OpenWorldSelectionMenu();
    // Opens the level selection of that package (once: later taps are ignored).
    void OpenLevelSelectionMenu(const std::string& packageID);
    // Bound to the parents' button: opens the parents' area over the menu, with the world
    // list frozen until it closes. Nothing happens without a parents' area in the scene.
    void OnClickParentsButton();
    void StartMainThemeMusicIfNeeded();
    // Waits SCROLL_TO_NEXT_PACK_DELAY_IN_SEC of game time, then glides to that package.
    eng::Routine ScrollToPackage(int idxPackage);
    // Bound to the menu's buttons in scene data.
    void PlayButtonTap();

    bool loadStarted() const { return loadStarted_; }

  private:
    bool loadStarted_ = false;
};

}  // namespace game
