#pragma once

#include "engine/scene/Template.h"

namespace game {

// The hats menu as code below the menus reaches it (the level script's show-hats-menu
// command): the menus install both hooks when the program starts. Without them (a program
// built without the menus) nothing opens and both report false.
class HatsMenuHooks {
  public:
    using ShowHook = bool (*)(const eng::TemplateAsset& hatsMenuPrefab);
    using CloseHook = bool (*)();

    // Opens a hats menu made from the template in the active scene, unless one is open there
    // already. True when a menu is open afterwards; false, logged, when none could be made.
    static bool Show(const eng::TemplateAsset& hatsMenuPrefab) { return show_ && show_(hatsMenuPrefab); }
    // Closes the open menu as a tap outside it would. False when none was open.
    static bool Close() { return close_ && close_(); }

    static void Install(ShowHook show, CloseHook close) {
        show_ = show;
        close_ = close;
    }

  private:
    static inline ShowHook show_ = nullptr;
    static inline CloseHook close_ = nullptr;
};

}  // namespace game
