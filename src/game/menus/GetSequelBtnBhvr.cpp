/*
 * Shows or hides the follow-up game's button and handles its click. Visibility needs both the
 * platform check and the absence of the NoExternalLinks flag. A click only asks the parental gate
 * to open; the page itself is opened in the callback that receives the gate's pass.
 */
#include "game/menus/GetSequelBtnBhvr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/platform/DevicePlatform.h"
#include "game/menus/Links.h"
#include "game/menus/ParentalGateManager.h"
#include "game/services/ExternalPage.h"
#include "game/services/GameFlags.h"

namespace game {

ICEFALL_REFLECT(GetSequelBtnBhvr, eng::Behaviour) {
    type.Method("ShowOrHide", &GetSequelBtnBhvr::ShowOrHide)
        .Method("OnClicked", &GetSequelBtnBhvr::OnClicked);
}

bool GetSequelBtnBhvr::IsPlatformSupported() {
    return eng::DevicePlatforms::Current() == eng::DevicePlatform::IPhone;
}

bool GetSequelBtnBhvr::IsShown() {
    return IsPlatformSupported() && !GameFlags::GetValue(GameFlag::NoExternalLinks);
}

void GetSequelBtnBhvr::ShowOrHide() {
    gameObject().SetActive(IsShown());
}

void GetSequelBtnBhvr::OnClicked() {
    ParentalGateManager* gate = ParentalGateManager::Instance();
    if (!gate || !IsPlatformSupported()) return;
    gate->Open(
        this,
        [](GatePass pass) {
            if (eng::DevicePlatforms::Current() == eng::DevicePlatform::IPhone) {
                // The pass is moved into the call, so this callback has none left for a second
                // page.
                ExternalPage::Open(std::move(pass), Links::PM2_URL_MAIN_MENU());
            } else {
                eng::Log::Error("Current platform is not supported for OpenURL(PM2_IOS_URL)");
            }
        },
        nullptr);
}

}  // namespace game
