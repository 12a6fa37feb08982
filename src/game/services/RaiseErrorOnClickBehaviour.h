#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// Raises an error on purpose when its button is pressed, so the crash reporter can be seen at
// work without breaking anything (the CrashDemo scene). The error leaves the button's click
// like any other: the engine writes it to the log at exception severity and the frame goes on.
//  - RaiseInjectedError: an InjectedException, which the reporter shows but never sends.
//  - RaiseError: an ordinary program error (OperationNotSupportedException) with `message`,
//    reported and sent like a real fault when an endpoint is set.
class RaiseErrorOnClickBehaviour : public eng::Behaviour {
  public:
    std::string message = "Raised on purpose by a button";

    [[noreturn]] void RaiseInjectedError();
    [[noreturn]] void RaiseError();
};

}  // namespace game
