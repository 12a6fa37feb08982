/*
 * Answers string-named flag conditions from a shared table that is filled on the first question.
 */
#include "game/services/FlagsHelper.h"

#include "game/services/Flags.h"
#include "game/services/GameFlags.h"

namespace game {

void FlagsHelper::Init() {
    // Listed as unset, so a command that requires it is refused and one that excludes it is not
    // held back.
    flags[Flags::APPLETV] = false;
    flags[Flags::SCHOOL_EDITION] = GameFlags::GetValue(GameFlag::SchoolEdition);
    initialized = true;
}

bool FlagsHelper::Available(bool defaultVal, std::string_view flag, std::string_view nflag) {
    if (!initialized) Init();
    bool value = defaultVal;
    if (!flag.empty()) {
        const auto it = flags.find(flag);
        value = it != flags.end() && it->second;
    }
    if (!value) return false;
    if (nflag.empty()) return true;
    const auto it = flags.find(nflag);
    return it == flags.end() || !it->second;
}

}  // namespace game
