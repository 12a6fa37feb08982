/*
 * Fills the crash dialog from the logged error and answers its two buttons. Init takes the error's
 * name by CrashHandler's rule, so dialog and report agree on it, and tolerates a missing label or
 * text field. The button methods are registered by name.
 */
#include "game/services/CrashReportDialogController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Application.h"
#include "game/services/CrashHandler.h"
#include "game/services/TransformExtensions.h"

namespace game {

ICEFALL_REFLECT(CrashReportDialogController, eng::Behaviour) {
    type.Field("StackTraceText", &CrashReportDialogController::StackTraceText)
        .Method("OnMoreInfo", &CrashReportDialogController::OnMoreInfo)
        .Method("OnCloseApp", &CrashReportDialogController::OnCloseApp);
}

void OpenSupportPageBehindGate() {
    eng::Log::Debug(SUPPORT_PAGE_NEEDS_GATE);
}

std::string CrashReportDialogController::ExceptionNameFromCondition(std::string_view condition) {
    return CrashHandler::ErrorTypeOf(condition);
}

void CrashReportDialogController::Init(const std::string& condition, const std::string& stackTrace,
                                       eng::LogSeverity /*type*/) {
    const std::string name = ExceptionNameFromCondition(condition);
    if (!name.empty()) {
        // The label is looked up by its object's name, so renaming that object leaves the error
        // unnamed. The name is added after the label's existing text.
        if (eng::Transform* details =
                TransformExtensions::FindDeepChild(&transform(), CRASH_DETAIL_TXT_NAME)) {
            if (auto* text = details->gameObject().GetComponent<eng::Text>()) text->text += name;
        }
    }
    // Replaces the field's text; an empty trace leaves it as it was.
    if (!stackTrace.empty() && StackTraceText)
        StackTraceText->text = std::string(eng::Utf8::Prefix(stackTrace, MAX_STACK_TRACE_SHOWN));
}

void CrashReportDialogController::OnMoreInfo() {
    OpenSupportPageBehindGate();
}

void CrashReportDialogController::OnCloseApp() {
    eng::Application::Quit();
}

}  // namespace game
