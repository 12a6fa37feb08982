#include "game/progress/HatShowcaseBehaviour.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/common/DataError.h"
#include "game/traveler/MammothBehaviour.h"

namespace game {

ICEFALL_REFLECT(HatShowcaseBehaviour, eng::Behaviour) {
    type.Field("hatID", &HatShowcaseBehaviour::hatID);
}

void HatShowcaseBehaviour::Start() {
    MammothBehaviour* mammoth = GetComponent<MammothBehaviour>();
    if (!mammoth) {
        eng::Log::Error("HatShowcaseBehaviour on '" + name() + "' has no MammothBehaviour to put the hat '" +
                        DataError::Excerpt(hatID) + "' on");
        return;
    }
    if (hatID.empty()) {
        // Shown bare, so nothing left in the slots passes for the hat.
        eng::Log::Error("HatShowcaseBehaviour on '" + name() +
                        "' has no hat to show: its field hatID is not set");
        mammoth->DisplayHat(std::nullopt);
        return;
    }
    // An ID the catalogue lacks is logged by the catalogue, which gives the bare head instead.
    mammoth->DisplayHat(hatID);
}

}  // namespace game
