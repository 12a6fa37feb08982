#pragma once

#include <optional>
#include <string>

namespace game {

// One level of the catalogue. Its ID is also the name of its scene and its key in the saved
// game. Plain data: made by the catalogue reader and never changed afterwards.
struct LevelObject {
    std::string ID;
    // The enclosing World element's ID; kept for every level, read by nothing else.
    std::string worldID;
    // The level awards a hat (the level-selection button shows a hat mark).
    bool hasReward = false;
    // The hat the level awards; none when the catalogue names none.
    std::optional<std::string> hatID;
};

}  // namespace game
