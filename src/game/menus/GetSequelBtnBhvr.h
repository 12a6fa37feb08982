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
    // Bound to the button: through the parental gate to the follow-up game's store page.
    // Nothing without a gate or on a platform the page is not for.
    void OnClicked();
};

}  // namespace game
