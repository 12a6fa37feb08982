/*
 * Runs the main menu from its first frame to the loading of the level selection. Start begins the
 * music and fills the world list, whose callback leads to OpenLevelSelectionMenu with the chosen
 * package. The two packageIDToNavigate values arrive from outside through static storage and are
 * used up when the list opens. While the parents' area is open, parentMenuOpened blocks both the
 * back button and a second opening.
 */
#include "game/menus/MainMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/menus/LevelSelectMenu.h"
#include "game/services/GameFlags.h"
#include "game/services/MainThemeMusicPlayer.h"
#include "game/services/SceneNames.h"

namespace game {

ICEFALL_REFLECT(MainMenu, eng::Behaviour) {
    type.Field("worldSelectionMenu", &MainMenu::worldSelectionMenu)
        .Field("worldSelectionScrollList", &MainMenu::worldSelectionScrollList)
        .Field("mainThemePrefab", &MainMenu::mainThemePrefab)
        .Field("buttonTapSoundFX", &MainMenu::buttonTapSoundFX)
        .Method("OpenWorldSelectionMenu", &MainMenu::OpenWorldSelectionMenu)
        .Method("OnClickParentsButton", &MainMenu::OnClickParentsButton)
        .Method("StartMainThemeMusicIfNeeded", &MainMenu::StartMainThemeMusicIfNeeded)
        .Method("PlayButtonTap", &MainMenu::PlayButtonTap);
}

namespace {

// The index of the current level's package, or 0 without navigation or catalogue.
int CurrentPackageIndex(const LevelManager& catalogue) {
    // The result can be negative if the catalogue gives no index for the package; the caller turns
    // that into 0.
    const ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    const LevelNavInfo* current = navigation ? navigation->CurrentLevel() : nullptr;
    return current ? catalogue.GetPackageIndex(current->PackageInfo().ID) : 0;
}

}  // namespace

// The tap sound needs an audio source only if it has a prefab to play. One already on this object
// is shared before a new one is added.
void MainMenu::Awake() {
    if (!buttonTapSoundFX.audioSource && buttonTapSoundFX.soundFXPrefab) {
        auto* source = GetComponent<eng::AudioSource>();
        buttonTapSoundFX.audioSource = source ? source : gameObject().AddComponent<eng::AudioSource>();
    }
}

void MainMenu::Start() {
    StartMainThemeMusicIfNeeded();
    OpenWorldSelectionMenu();
}

void MainMenu::Update() {
    // Together with the check below this works in either update order. If the area closes later in
    // this frame, parentMenuOpened is still true here; if it has closed already, ClosedThisFrame
    // stops the quit.
    if (!eng::Input::GetBackButtonDown() || parentMenuOpened) return;
    // The back press that just closed the parents' area (or its gate) is not also a quit.
    const IParentMenuManager* parents = eng::GameObject::FindObjectOfType<IParentMenuManager>(true);
    if (parents && parents->ClosedThisFrame()) return;
    eng::Application::Quit();
}

void MainMenu::StartMainThemeMusicIfNeeded() {
    eng::GameObject* go = eng::GameObject::Find(MAIN_THEME_AUDIO_SOURCE_NAME);
    MainThemeMusicPlayer* player = go ? go->GetComponent<MainThemeMusicPlayer>() : nullptr;
    if (!player) return;
    SoundFX& theme = player->mainThemeSoundFX;
    // The menu's prefab only fills a gap; a theme the player already has is kept.
    if (!theme.soundFXPrefab) theme.soundFXPrefab = mainThemePrefab;
    if (!theme.soundFXPrefab) return;
    // A theme that is still playing goes on instead of starting again.
    if (theme.audioSource && theme.audioSource->isPlaying()) return;
    theme.Play();
}

void MainMenu::OpenWorldSelectionMenu() {
    WorldSelectionScrollListBehaviour* list = worldSelectionScrollList.get();
    const LevelManager* catalogue = LevelManager::Instance();
    if (!list || !catalogue) {
        eng::Log::Error(std::string("MainMenu: no world can be shown: ") +
                        (list ? "there is no level catalogue"
                              : "the scene has no world list (worldSelectionScrollList)"));
        return;
    }
    int first = 0;
    // The explicit starting package wins over the current level's. It is static and would outlive
    // this menu, so it is cleared once read, or the next opening would start there again.
    if (packageIDToNavigateFrom) {
        first = catalogue->GetPackageIndex(*packageIDToNavigateFrom);
        packageIDToNavigateFrom.reset();
    } else {
        first = CurrentPackageIndex(*catalogue);
    }
    list->SetIdxObjectSelected(first < 0 ? 0 : first);
    list->Init(catalogue->GetPackages(), [self = eng::Ref<MainMenu>(this)](const std::string& packageID) {
        if (self) self->OpenLevelSelectionMenu(packageID);
    });
    // The index is looked up before the reset, which destroys the ID. A package without an index
    // starts no glide.
    if (packageIDToNavigateTo) {
        const int to = catalogue->GetPackageIndex(*packageIDToNavigateTo);
        packageIDToNavigateTo.reset();
        if (to >= 0) StartRoutine(ScrollToPackage(to));
    }
}

eng::Routine MainMenu::ScrollToPackage(int idxPackage) {
    co_await eng::WaitForSeconds{SCROLL_TO_NEXT_PACK_DELAY_IN_SEC};
    // The list is fetched after the wait, since it may have gone in the meantime.
    if (WorldSelectionScrollListBehaviour* list = worldSelectionScrollList.get())
        list->ScrollTo(idxPackage, SCROLL_TO_NEXT_PACK_SPEED_FACTOR, false);
}

// The first call wins: loadStarted_ is not set back in this class, so a second tap during loading
// cannot change the package.
void MainMenu::OpenLevelSelectionMenu(const std::string& packageID) {
    if (loadStarted_) {
        eng::Log::Debug("MainMenu: package '" + packageID +
                        "' ignored: the level selection is already loading");
        return;
    }
    loadStarted_ = true;
    // Static, so the choice survives the scene change; it has to be written before the load is
    // requested.
    LevelSelectMenu::packageID = packageID;
    eng::SceneManager::LoadScene(SceneNames::LEVEL_SELECT_SCENE_NAME);
}

void MainMenu::OnClickParentsButton() {
    // The parents' area waits hidden (inactive) until opened.
    IParentMenuManager* parents = eng::GameObject::FindObjectOfType<IParentMenuManager>(true);
    if (!parents || !worldSelectionScrollList || parentMenuOpened) return;
    // NoExternalLinks keeps the area closed unless Tomewell is set as well.
    if (GameFlags::GetValue(GameFlag::NoExternalLinks) && !GameFlags::GetValue(GameFlag::Tomewell)) return;
    // The flag and the list are changed before the call, so even an onClose that ran at once would
    // leave the menu usable.
    parentMenuOpened = true;
    worldSelectionScrollList->SetEnabled(false);
    parents->OpenParentMenu([self = eng::Ref<MainMenu>(this)] {
        if (!self) return;
        self->parentMenuOpened = false;
        if (self->worldSelectionScrollList) self->worldSelectionScrollList->SetEnabled(true);
    });
}

void MainMenu::PlayButtonTap() {
    if (buttonTapSoundFX.soundFXPrefab) buttonTapSoundFX.Play();
}

}  // namespace game
