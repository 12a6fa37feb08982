/*
 * Puts a message into an error dialog and handles its two actions, which are registered by name;
 * the close action and the back button both end in OnCloseDialog.
 */
#include "game/services/ErrorMessageDialogController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/common/BackButton.h"
#include "game/services/CrashReportDialogController.h"
#include "game/services/TransformExtensions.h"

namespace game {

ICEFALL_REFLECT(ErrorMessageDialogController, eng::Behaviour) {
    type.Method("OnMoreInfo", &ErrorMessageDialogController::OnMoreInfo)
        .Method("OnCloseDialog", &ErrorMessageDialogController::OnCloseDialog);
}

void ErrorMessageDialogController::Init(const std::string& errorMessage) {
    if (errorMessage.empty()) return;
    // The child is looked up by name, so renaming it in the template means changing ERROR_TXT_NAME
    // too; without it, or without a Text on it, nothing is written.
    if (eng::Transform* details = TransformExtensions::FindDeepChild(&transform(), ERROR_TXT_NAME)) {
        if (auto* text = details->gameObject().GetComponent<eng::Text>()) text->text = errorMessage;
    }
}

void ErrorMessageDialogController::Update() {
    // Update runs only while the dialog's object is active.
    if (BackButton::IsDown()) OnCloseDialog();
}

void ErrorMessageDialogController::OnMoreInfo() {
    OpenSupportPageBehindGate();
}

void ErrorMessageDialogController::OnCloseDialog() {
    eng::Object::Destroy(&gameObject());
}

}  // namespace game
