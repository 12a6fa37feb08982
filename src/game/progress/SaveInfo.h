#pragma once

#include <filesystem>
#include <ostream>

namespace game {

// What `icefall --save-info` prints for a parent or a developer: where the saved game lives,
// its version, current level, how many levels are unlocked and completed, the worn and the
// unlocked hats, and the copies of unusable saves kept aside. Strictly read-only: it never
// upgrades, saves, or moves a file aside, so it is safe to run on a save that is in trouble.
class SaveInfo {
  public:
    // Describes the save kept in `dataFolder`. Returns the exit status: 0 when the folder could
    // be looked at (a missing or broken save is reported, not a failure), 1 otherwise.
    static int Print(std::ostream& out, const std::filesystem::path& dataFolder);
    // The same for the game's own data folder.
    static int PrintForThisDevice(std::ostream& out);
};

}  // namespace game
