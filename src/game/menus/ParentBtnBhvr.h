#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The main menu's parents' button: shown unless the edition is the school one or has no
// external links.
class ParentBtnBhvr : public eng::Behaviour {
  public:
    static bool IsShown();
    void Start() override { ShowOrHide(); }
    void ShowOrHide();
};

}  // namespace game
