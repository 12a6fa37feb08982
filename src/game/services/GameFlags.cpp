#include "game/services/GameFlags.h"

#include "engine/core/FieldTraits.h"

// Each edition sets its flags as compile definitions from the build's edition list; a
// build without any (an IDE indexing the file) gets the shipped edition: analytics off.
#if !defined(ICEFALL_EDITION_CONFIGURED)
#define ICEFALL_FLAG_NO_ANALYTICS 1
#endif
#ifndef ICEFALL_FLAG_SCHOOL_EDITION
#define ICEFALL_FLAG_SCHOOL_EDITION 0
#endif
#ifndef ICEFALL_FLAG_NO_EXTERNAL_LINKS
#define ICEFALL_FLAG_NO_EXTERNAL_LINKS 0
#endif
#ifndef ICEFALL_FLAG_TOMEWELL
#define ICEFALL_FLAG_TOMEWELL 0
#endif
#ifndef ICEFALL_FLAG_NO_ANALYTICS
#define ICEFALL_FLAG_NO_ANALYTICS 0
#endif

namespace game {

namespace {

[[maybe_unused]] const bool gameFlagNamesRegistered = eng::RegisterEnum<GameFlag>({
    {"None", GameFlag::None},
    {"SchoolEdition", GameFlag::SchoolEdition},
    {"NoExternalLinks", GameFlag::NoExternalLinks},
    {"Tomewell", GameFlag::Tomewell},
    {"NoAnalytics", GameFlag::NoAnalytics},
});

}  // namespace

bool GameFlags::GetValue(GameFlag flag) {
    switch (flag) {
        case GameFlag::None:
            return false;
        case GameFlag::SchoolEdition:
            return ICEFALL_FLAG_SCHOOL_EDITION != 0;
        case GameFlag::NoExternalLinks:
            return ICEFALL_FLAG_NO_EXTERNAL_LINKS != 0;
        case GameFlag::Tomewell:
            return ICEFALL_FLAG_TOMEWELL != 0;
        case GameFlag::NoAnalytics:
            return ICEFALL_FLAG_NO_ANALYTICS != 0;
    }
    return false;
}

}  // namespace game
