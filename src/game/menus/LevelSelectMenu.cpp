/*
 * Opens the level pages of one package and starts the scene loads that leave the menu. Start
 * settles which package to show, fills the page list and selects the current level's page. After
 * that both ways out, LoadLevel and OnClickHomeButton, share loadStarted_, so whichever begins
 * first blocks the other. The static ShowLoadingScreenAndGotoLevel does the actual work of a level
 * load and reports whether it began, which tells LoadLevel whether to release the flag.
 */
#include "game/menus/LevelSelectMenu.h"

#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/progress/IEngine.h"
#include "game/progress/MainMenuNavigation.h"
#include "game/services/SceneNames.h"
#include "game/shell/LoadingScreenManager.h"

namespace game {

ICEFALL_REFLECT(LevelSelectMenu, eng::Behaviour) {
    type.Field("levelSelectionMenu", &LevelSelectMenu::levelSelectionMenu)
        .Field("levelSelectionScrollList", &LevelSelectMenu::levelSelectionScrollList)
        .Field("buttonTapSoundFX", &LevelSelectMenu::buttonTapSoundFX)
        .Method("OnClickHomeButton", &LevelSelectMenu::OnClickHomeButton)
        .Method("PlayButtonTap", &LevelSelectMenu::PlayButtonTap);
}

namespace {

// Points into navigation's own data, so callers copy the ID if they keep it. Null means there is
// no navigation or no current level.
const std::string* CurrentPackageID() {
    const ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    const LevelNavInfo* current = navigation ? navigation->CurrentLevel() : nullptr;
    return current ? &current->PackageInfo().ID : nullptr;
}

void HideLoadingScreen() {
    // Its own handlers usually took it down already (a refused or failed level); this covers
    // a navigation that threw. A later scene load finds it hidden and changes nothing.
    if (LoadingScreenManager* loading = LoadingScreenManager::Instance())
        loading->gameObject().SetActive(false);
}

}  // namespace

void LevelSelectMenu::Awake() {
    // A source is looked for or added only when there is a sound to play and none was assigned;
    // one already on this object is reused.
    if (!buttonTapSoundFX.audioSource && buttonTapSoundFX.soundFXPrefab) {
        auto* source = GetComponent<eng::AudioSource>();
        buttonTapSoundFX.audioSource = source ? source : gameObject().AddComponent<eng::AudioSource>();
    }
}

void LevelSelectMenu::Start() {
    const std::string* current = CurrentPackageID();
    // The main menu's request wins over the current level's package. It is static and would
    // outlive this menu, so it is reset once copied; otherwise the next opening would show the
    // same package again.
    if (packageID) {
        currentPackageID = *packageID;
        packageID.reset();
    } else if (current) {
        currentPackageID = *current;
    }
    if (!IEngine::Instance())
        eng::Log::Warning("LevelSelectMenu: there is no saved game; only the current level shows as reached");
    LevelSelectionScrollListBehaviour* list = levelSelectionScrollList.get();
    if (!list) {
        eng::Log::Error(
            "LevelSelectMenu: the scene has no page list (levelSelectionScrollList); no level is shown");
        return;
    }
    // If the wanted package cannot be shown, the current level's package is tried once, unless it
    // is the one that just failed.
    if (!list->Init(currentPackageID, this) && current && *current != currentPackageID) {
        eng::Log::Warning("LevelSelectMenu: showing the current level's package '" + *current +
                          "' instead of '" + currentPackageID + "'");
        currentPackageID = *current;
        list->Init(currentPackageID, this);
    }
    // Compared after the fallback, so the page is chosen only when the package on show holds the
    // current level. A non-null current also means that navigation exists, which is why it is not
    // checked again.
    if (current && *current == currentPackageID) {
        const ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
        list->SetIdxObjectSelected(navigation->CurrentLevel()->ConceptInfo().idx);
    }
}

void LevelSelectMenu::Update() {
    if (eng::Input::GetBackButtonDown()) OnClickHomeButton();
}

void LevelSelectMenu::OnClickHomeButton() {
    if (loadStarted_) return;
    loadStarted_ = true;
    // An empty ID is not handed over, so the main menu keeps whatever value was there before.
    if (!currentPackageID.empty()) MainMenuNavigation::packageIDToNavigateFrom = currentPackageID;
    eng::SceneManager::LoadScene(SceneNames::MAIN_MENU_SCENE_NAME);
}

void LevelSelectMenu::PlayButtonTap() {
    if (buttonTapSoundFX.soundFXPrefab) buttonTapSoundFX.Play();
}

void LevelSelectMenu::LoadLevel(const std::string& levelID) {
    if (loadStarted_) {
        eng::Log::Debug("Level ID = " + levelID + " ignored: a scene is already loading");
        return;
    }
    // Set before the call, so that a tap arriving while navigation is still at work is already
    // refused.
    loadStarted_ = true;
    if (!ShowLoadingScreenAndGotoLevel(levelID)) loadStarted_ = false;
}

bool LevelSelectMenu::ShowLoadingScreenAndGotoLevel(const std::string& levelID) {
    ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    if (!navigation) {
        eng::Log::Error("Level ID = " + levelID + " cannot be loaded: there is no level navigation");
        return false;
    }
    // Shown only once navigation is known to exist, so the early return above has no screen to
    // take down.
    if (LoadingScreenManager* loading = LoadingScreenManager::Instance())
        loading->ShowLoadingScreenUntilSceneLoaded();
    std::string failure;
    // The handler writes to a local variable by reference, so it must be unsubscribed before this
    // function returns. It catches only failures raised while GotoLevel runs; a later one does not
    // reach this result.
    const int subscription = navigation->LevelLoadFailedEvent().Subscribe(
        [&failure](ILevelNavigationManager& /*sender*/, LevelLoadFailedEventArgs& args) {
            // An empty failure text means success below, so a failure without a reason is given a
            // text of its own.
            failure = args.reason.empty() ? "it could not be loaded" : args.reason;
        });
    try {
        navigation->GotoLevel(levelID);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    navigation->LevelLoadFailedEvent().Unsubscribe(subscription);
    if (failure.empty()) return true;
    HideLoadingScreen();
    eng::Log::Warning("Level ID = " + levelID + " could not be loaded (" + failure +
                      "); the level selection stays open");
    return false;
}

}  // namespace game
