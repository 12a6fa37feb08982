#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The main menu's teachers' button: shown only in the school edition with external links.
// Its click action is scene data.
class TeachersBtnBhvr : public eng::Behaviour {
  public:
    static bool IsShown();
    void Start() override { ShowOrHide(); }
    void ShowOrHide();
    // For a change of the teacher's sign-in state.
    void OnEducationalUserStateChanged() { ShowOrHide(); }
};

}  // namespace game
