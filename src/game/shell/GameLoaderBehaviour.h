#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

namespace game {

// The first scene's loader. It sets the frame rate, loads the menu scenes the game has
// alongside the boot scene while the splash shows, and after at least 3.51 s removes itself
// and goes on: to the main menu when the game has one, else to the player's current level.
// When there is no level to go to (no navigation, an empty catalogue) or the navigation
// cannot load it (the level has no scene yet), it goes to the safe place instead, so a
// child never stays on the splash.
//
// With a start level set (the command line's `--level ID`) it skips the splash and its
// waits: the services come up, and on its first frame it asks the navigation for that level,
// going to the safe place the same way when that fails.
class GameLoaderBehaviour : public eng::Behaviour {
  public:
    static constexpr int TARGET_FRAMERATE = 60;
    // Seconds of game time: a first breath, then the time the splash stays up.
    static constexpr float FIRST_WAIT = 0.01f;
    static constexpr float SPLASH_WAIT = 2.0f;
    static constexpr float SETTLE_WAIT = 1.5f;

    // Where the loader ended up; the command line reads it after boot.
    enum class BootOutcome {
        Pending,    // still loading, or waiting for the level's scene
        MainMenu,   // the main menu was asked for
        Level,      // the level's scene loaded
        SafePlace,  // the level could not be loaded (or there was none): the safe place was asked for
        Stuck,      // nowhere to go: no level and no safe place scene (logged as an error)
    };
    struct BootResult {
        BootOutcome outcome = BootOutcome::Pending;
        // The level asked for, if any.
        std::string levelID;
        // The scene asked for last (the main menu, the level or the safe place).
        std::string scene;
        // Why the level was not reached, for SafePlace and Stuck.
        std::string reason;
    };

    // A progress bar in the splash; the loading never reads it.
    eng::Ref<eng::RectTransform> progressBar;
    // The additive loads of the boot scenes, in the order started.
    std::vector<std::shared_ptr<eng::AsyncOperation>> levelsLoadingProgress;
    // Where a boot that cannot reach a level goes when the game has no main menu.
    std::string safePlaceScene;

    // The boot scenes in load order: "LoadingScreen", "ParentalGate", "MoreLevelPopup", the
    // parents' menu of the edition, "MainMenu".
    static std::vector<std::string> BootSceneNames(bool tomewell);

    // Set before the first scene loads to boot straight into a level (none: the usual boot).
    // Kept until changed.
    static void SetStartLevel(std::optional<std::string> levelID);
    static const std::optional<std::string>& StartLevel() { return startLevel; }
    // The last boot's outcome (reset when a loader wakes).
    static const BootResult& LastBoot() { return lastBoot; }

    // The target frame rate, then the loading routine.
    void Awake() override;

    // The main menu when the game has one, else safePlaceScene; empty when neither exists.
    std::string SafePlace() const;

  private:
    eng::Routine LoadingRoutine();
    eng::Routine StartLevelRoutine(std::string levelID);
    void StartBootSceneLoads();
    bool LoadingDone() const;
    void GoOn();

    static inline std::optional<std::string> startLevel;
    static BootResult lastBoot;
    friend class BootHandOff;
};

}  // namespace game
