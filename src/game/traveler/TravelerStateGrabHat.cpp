/*
 * Awards the current level's hat on entry: the id is read from the level's data, unlocked through
 * the hats manager, and only then worn and animated.
 */
#include "game/traveler/TravelerStateGrabHat.h"

#include <string>

#include "engine/core/Log.h"
#include "game/common/DataError.h"
#include "game/common/IHatsManager.h"
#include "game/common/ILevelNavigationManager.h"

namespace game {

TravelerStateGrabHat::TravelerStateGrabHat(ITravelerEntityForState& traveler) : parentTraveler(traveler) {
    // Movement stops when the state is constructed, before enterState and whether or not a hat is
    // found.
    parentTraveler.StopMoving();
}

void TravelerStateGrabHat::enterState() {
    ILevelNavigationManager* navigation = ILevelNavigationManager::Instance();
    // With no level to ask, entry ends without a log message.
    if (!navigation || !navigation->CurrentLevel()) return;
    const LevelObject& level = navigation->CurrentLevel()->LevelInfo();
    const std::string levelName = "Level '" + DataError::Excerpt(level.ID) + "'";
    if (!level.hatID || level.hatID->empty()) {
        eng::Log::Error(
            levelName +
            " has the mammoth grab a hat, but the catalogue gives the level no hatID: no hat is won "
            "or worn");
        return;
    }
    const std::string& hatID = *level.hatID;
    IHatsManager* hats = IHatsManager::Instance();
    // Unlocking comes first and its result decides: a refused hat leaves before ChangeHat and the
    // animation.
    if (!hats || !hats->UnlockHat(hatID)) {
        eng::Log::Error(levelName + " awards the hat '" + DataError::Excerpt(hatID) + "', which " +
                        (hats ? "the hats catalogue lacks" : "cannot be won: there is no hats catalogue") +
                        ": no hat is won or worn");
        return;
    }
    parentTraveler.ChangeHat(hatID);
    parentTraveler.Animator().TriggerHatGrab();
}

}  // namespace game
