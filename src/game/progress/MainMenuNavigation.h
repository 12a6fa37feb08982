#pragma once

#include <optional>
#include <string>

namespace game {

// What the main menu shows when it opens after a level: level navigation sets both when the
// next level starts another package, so that the menu opens on the world left behind and
// then scrolls to the new one. The main menu clears them once it has used them; both are
// none when the menu is opened any other way.
struct MainMenuNavigation {
    static inline std::optional<std::string> packageIDToNavigateFrom;
    static inline std::optional<std::string> packageIDToNavigateTo;

    static void Clear() {
        packageIDToNavigateFrom.reset();
        packageIDToNavigateTo.reset();
    }
};

}  // namespace game
