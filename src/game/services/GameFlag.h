#pragma once

namespace game {

// Edition flags. The numbers are fixed: scene data names the members, but other editions'
// tables and saved data may hold the values.
enum class GameFlag {
    None = 0,
    SchoolEdition = 2,
    NoExternalLinks = 3,
    Tomewell = 4,
    NoAnalytics = 6,
};

}  // namespace game
