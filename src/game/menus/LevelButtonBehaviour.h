#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/LevelObject.h"

namespace game {

class LevelSelectMenu;

// One numbered button of a level-selection page. What it shows is chosen once, when the page
// is filled: the current level, a reached (playable) level, or a level still ahead of the
// player (shown on the locked background), each with a hat mark when the level awards a hat.
class LevelButtonBehaviour : public eng::Behaviour {
  public:
    enum class LevelButtonState : std::int32_t {
        Unlocked = 1,        // not reached yet, no hat: number on the locked background
        HatUnlocked = 2,     // not reached yet, awards a hat: hat mark on the locked background
        Available = 3,       // reached, no hat: number, playable
        HatAvailable = 4,    // reached, awards a hat: hat mark, playable
        IsCurrentLevel = 5,  // the current level: its icon, playable
    };

    // Scene data (the button template).
    eng::Ref<eng::Image> backgroundButton;
    std::shared_ptr<eng::Sprite> backgroundAvailable;
    std::shared_ptr<eng::Sprite> backgroundUnlocked;
    eng::Ref<eng::Text> levelNumberLabel;
    eng::Color levelNumberColorUnlocked = eng::Color::white();
    eng::Color levelNumberColorAvailable = eng::Color::white();
    eng::Ref<eng::GameObject> currentLevelIcon;
    eng::Ref<eng::GameObject> hatUnlocked;
    eng::Ref<eng::GameObject> hatAvailable;

    // Chosen at Init.
    bool navEnabled = false;
    LevelButtonState state = LevelButtonState::Unlocked;
    // Run first on every click: the owning page's OnClick (it glides a page that is not the
    // selected one into view, which clears isClickable before this button reads it).
    std::function<void()> onClickPage;
    // Cleared while the page list swipes, so a tap that moves the list never loads a level.
    bool isClickable = true;
    // The menu that loads the level (one load at a time); set by the page. Without one the
    // button asks navigation itself.
    eng::Ref<LevelSelectMenu> levelSelectMenu;

    // What a button shows for a level: `reached` is the saved game's unlock, `current` whether
    // it is navigation's current level, `allLevelsUnlocked` the parents' "every level" switch
    // (which leaves the saved game alone). The current level is always IsCurrentLevel.
    static LevelButtonState ChooseState(bool reached, bool current, bool hasReward, bool allLevelsUnlocked);
    // Whether a level in that state may be played.
    static bool IsPlayable(LevelButtonState state);

    // Stores the level, shows its number, chooses and shows the state from the saved game and
    // navigation.
    void Init(std::shared_ptr<const LevelObject> levelInfo, int levelNumber, std::function<void()> onClick);
    void SetIsClickable(bool value) { isClickable = value; }
    // Bound to the button.
    void OnClick();

    const LevelObject* LevelInfo() const { return levelInfo.get(); }
    int levelNumber() const { return levelNumber_; }

  private:
    void Show(LevelButtonState shown);

    std::shared_ptr<const LevelObject> levelInfo;
    int levelNumber_ = 0;
};

}  // namespace game
