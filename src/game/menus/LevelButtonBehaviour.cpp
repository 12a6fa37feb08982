/*
 * Turns a level's progress into one of five button states and acts on taps. Init gathers the facts
 * from the saved game, navigation and the parental gate, ChooseState reduces them to a state, and
 * Show applies that state to the label, marks and background. Show also sets navEnabled, which
 * OnClick later reads, so the look and the playability come from the same decision. The state is
 * not recomputed on a click; a change in progress shows only after another Init.
 */
#include "game/menus/LevelButtonBehaviour.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/menus/LevelSelectMenu.h"
#include "game/menus/ParentalGateManager.h"
#include "game/progress/IEngine.h"
#include "game/progress/IGameState.h"
#include "game/progress/IGameStateManager.h"

namespace game {

ICEFALL_REFLECT(LevelButtonBehaviour, eng::Behaviour) {
    type.Field("backgroundButton", &LevelButtonBehaviour::backgroundButton)
        .Field("backgroundAvailable", &LevelButtonBehaviour::backgroundAvailable)
        .Field("backgroundUnlocked", &LevelButtonBehaviour::backgroundUnlocked)
        .Field("levelNumberLabel", &LevelButtonBehaviour::levelNumberLabel)
        .Field("levelNumberColorUnlocked", &LevelButtonBehaviour::levelNumberColorUnlocked)
        .Field("levelNumberColorAvailable", &LevelButtonBehaviour::levelNumberColorAvailable)
        .Field("currentLevelIcon", &LevelButtonBehaviour::currentLevelIcon)
        .Field("hatUnlocked", &LevelButtonBehaviour::hatUnlocked)
        .Field("hatAvailable", &LevelButtonBehaviour::hatAvailable)
        .Method("OnClick", &LevelButtonBehaviour::OnClick);
}

namespace {

// Without a saved game no level counts as reached.
bool IsReached(const std::string& levelID) {
    IEngine* root = IEngine::Instance();
    return root && root->GameStateManager().GameState().IsLevelUnblocked(levelID);
}

bool IsCurrent(const std::string& levelID) {
    const ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    // The empty check keeps a button without a level from matching navigation when that has no
    // current level ID either.
    return navigation && !levelID.empty() && navigation->CurrentLevelID() == levelID;
}

void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

LevelButtonBehaviour::LevelButtonState LevelButtonBehaviour::ChooseState(bool reached, bool current,
                                                                         bool hasReward,
                                                                         bool allLevelsUnlocked) {
    // Tested first, so the current level is playable even if the saved game does not list it as
    // reached, and its icon takes the place of a hat mark.
    if (current) return LevelButtonState::IsCurrentLevel;
    // The cheat counts exactly like a reached level: an unreached level with a reward becomes
    // HatAvailable instead of HatUnlocked.
    if (reached || allLevelsUnlocked)
        return hasReward ? LevelButtonState::HatAvailable : LevelButtonState::Available;
    return hasReward ? LevelButtonState::HatUnlocked : LevelButtonState::Unlocked;
}

bool LevelButtonBehaviour::IsPlayable(LevelButtonState s) {
    return s == LevelButtonState::Available || s == LevelButtonState::HatAvailable ||
           s == LevelButtonState::IsCurrentLevel;
}

void LevelButtonBehaviour::Init(std::shared_ptr<const LevelObject> level, int number,
                                std::function<void()> onClick) {
    levelInfo = std::move(level);
    levelNumber_ = number;
    onClickPage = std::move(onClick);
    if (levelNumberLabel) levelNumberLabel->text = std::to_string(number);
    // A missing level gives an empty ID and no reward, so the button still gets a valid state.
    const std::string id = levelInfo ? levelInfo->ID : std::string();
    // The testers' year on the parental gate opens every level for the run, saving nothing.
    Show(ChooseState(IsReached(id), IsCurrent(id), levelInfo && levelInfo->hasReward,
                     ParentalGateManager::UnlockedAllLevelsCheat));
}

void LevelButtonBehaviour::Show(LevelButtonState shown) {
    state = shown;
    navEnabled = IsPlayable(shown);
    if (levelNumberLabel) {
        // The number shows only in the two plain states; in the others the icon or hat mark stands
        // in its place.
        levelNumberLabel->gameObject().SetActive(shown == LevelButtonState::Unlocked ||
                                                 shown == LevelButtonState::Available);
        levelNumberLabel->color = navEnabled ? levelNumberColorAvailable : levelNumberColorUnlocked;
    }
    SetActive(currentLevelIcon, shown == LevelButtonState::IsCurrentLevel);
    SetActive(hatUnlocked, shown == LevelButtonState::HatUnlocked);
    SetActive(hatAvailable, shown == LevelButtonState::HatAvailable);
    if (backgroundButton) {
        const auto& sprite = navEnabled ? backgroundAvailable : backgroundUnlocked;
        // A background sprite that is not set leaves the image's present one alone.
        if (sprite) backgroundButton->sprite = sprite;
    }
}

void LevelButtonBehaviour::OnClick() {
    // A copy: the page's handler may fill the page again and replace it.
    if (auto page = onClickPage) page();
    // The tap sounds before the checks below, so a locked level or a tap that only moves the list
    // is heard too.
    if (LevelSelectMenu* menu = levelSelectMenu.get()) menu->PlayButtonTap();
    // Must come after the page's handler, which may have cleared this flag for this very tap.
    if (!isClickable) return;
    const std::string id = levelInfo ? levelInfo->ID : std::string();
    if (!navEnabled) {
        eng::Log::Debug("Level ID = " + id + " is locked");
        return;
    }
    // The menu's own LoadLevel is preferred because it blocks a second load; the static call has
    // no such guard.
    if (LevelSelectMenu* menu = levelSelectMenu.get())
        menu->LoadLevel(id);
    else
        LevelSelectMenu::ShowLoadingScreenAndGotoLevel(id);
}

}  // namespace game
