#pragma once

namespace game {

// Names of the string flags that level data can ask about.
struct Flags {
    static constexpr const char* APPLETV = "appletv";
    static constexpr const char* SCHOOL_EDITION = "SchoolEdition";
};

}  // namespace game
