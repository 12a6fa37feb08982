#pragma once

#include <filesystem>

namespace eng {

// The folder where the game keeps what it saves: SDL's preference folder for Icefall
// (on Linux $XDG_DATA_HOME/Icefall/, by default ~/.local/share/Icefall/), unless a path is
// set (tests point it at a temporary folder so they never touch a player's data).
class PersistentData {
  public:
    static constexpr const char* ORGANIZATION = "Icefall";
    static constexpr const char* APPLICATION = "Icefall";

    // The folder, created when missing; std::runtime_error when there is none to be had.
    static std::filesystem::path Path();
    // An empty path restores SDL's folder.
    static void SetPath(std::filesystem::path folder);
};

}  // namespace eng
