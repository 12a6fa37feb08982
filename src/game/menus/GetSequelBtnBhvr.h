#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The main menu's button that advertises the follow-up game: shown only on the platforms
// whose store page it opens (iPhone and iPad), and only in an edition with external links.
class GetSequelBtnBhvr : public eng::Behaviour {
  public:
    static bool IsPlatformSupported();
    static bool IsShown();
    void Start() override { ShowOrHide(); }
    void ShowOrHide();
};

}  // namespace game
