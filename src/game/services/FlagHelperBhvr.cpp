/*
 * Switches its object on or off from the edition's flags, at Awake and whenever either reflected
 * method is called.
 */
#include "game/services/FlagHelperBhvr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/services/GameFlags.h"

namespace game {

ICEFALL_REFLECT(FlagHelperBhvr, eng::Behaviour) {
    type.Field("isActiveByDefault", &FlagHelperBhvr::isActiveByDefault)
        .Field("flag", &FlagHelperBhvr::flag)
        .Field("nflag", &FlagHelperBhvr::nflag)
        .Method("ShowOrHide", &FlagHelperBhvr::ShowOrHide)
        .Method("OnEducationalUserStateChanged", &FlagHelperBhvr::OnEducationalUserStateChanged);
}

void FlagHelperBhvr::ShowOrHide() {
    bool active = isActiveByDefault;
    if (flag != GameFlag::None) {
        // With a flag given the default no longer counts: SchoolEdition with nflag NoExternalLinks
        // shows the object in a school edition that allows external links.
        active = GameFlags::GetValue(flag) && (nflag == GameFlag::None || !GameFlags::GetValue(nflag));
    } else if (nflag != GameFlag::None) {
        active = !GameFlags::GetValue(nflag);
    }
    gameObject().SetActive(active);
}

}  // namespace game
