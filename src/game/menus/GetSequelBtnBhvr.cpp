#include "game/menus/GetSequelBtnBhvr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/DevicePlatform.h"
#include "game/services/GameFlags.h"

namespace game {

ICEFALL_REFLECT(GetSequelBtnBhvr, eng::Behaviour) {
    type.Method("ShowOrHide", &GetSequelBtnBhvr::ShowOrHide);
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

}  // namespace game
