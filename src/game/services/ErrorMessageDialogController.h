#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// A general error dialog with a message, help (the support page, behind the parents' gate)
// and a close button; the device's back button closes it too.
class ErrorMessageDialogController : public eng::Behaviour {
  public:
    static constexpr const char* ERROR_TXT_NAME = "ErrorDetailsTxt";

    // An empty message leaves the template's text.
    void Init(const std::string& errorMessage);
    void Update() override;
    void OnMoreInfo();
    void OnCloseDialog();
};

}  // namespace game
