/*
 * Works out from the flag lists whether the object is active and applies the answer. Awake and the
 * reflected handler both go through ShowOrHide, which recomputes from scratch and keeps no earlier
 * result.
 */
#include "game/services/MultipleFlagsHelperBhvr.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/services/GameFlags.h"

namespace game {

ICEFALL_REFLECT(MultipleFlagsHelperBhvr, eng::Behaviour) {
    type.Field("isActiveByDefault", &MultipleFlagsHelperBhvr::isActiveByDefault)
        .Field("flags", &MultipleFlagsHelperBhvr::flags)
        .Field("nflags", &MultipleFlagsHelperBhvr::nflags)
        .Method("ShowOrHide", &MultipleFlagsHelperBhvr::ShowOrHide)
        .Method("OnEducationalUserStateChanged", &MultipleFlagsHelperBhvr::OnEducationalUserStateChanged);
}

void MultipleFlagsHelperBhvr::ShowOrHide() {
    bool active = isActiveByDefault;
    if (!flags.empty()) {
        // A set nflag beats any set flag: with one of two flags set and one nflag set, this is
        // true && false, so the object is hidden.
        active = ListContainsActiveFlag(flags) && (nflags.empty() || !ListContainsActiveFlag(nflags));
    } else if (!nflags.empty()) {
        active = !ListContainsActiveFlag(nflags);
    }
    gameObject().SetActive(active);
}

bool MultipleFlagsHelperBhvr::ListContainsActiveFlag(const std::vector<GameFlag>& flagsToCheck) {
    // An empty list gives false, which is why ShowOrHide tests for emptiness before trusting this
    // answer.
    return std::any_of(flagsToCheck.begin(), flagsToCheck.end(),
                       [](GameFlag f) { return GameFlags::GetValue(f); });
}

bool MultipleFlagsHelperBhvr::ListContainsFlag(const std::vector<GameFlag>& flagsToCheck, GameFlag gameFlag) {
    return std::find(flagsToCheck.begin(), flagsToCheck.end(), gameFlag) != flagsToCheck.end();
}

}  // namespace game
