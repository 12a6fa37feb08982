#include "game/services/CrashReportDialogController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Application.h"
#include "game/services/CrashHandler.h"
#include "game/services/TransformExtensions.h"

namespace game {

ICEFALL_REFLECT(CrashReportDialogController, eng::Behaviour) {
    type.Field("StackTraceText", &CrashReportDialogController::StackTraceText)
        .Method("OnMoreInfo", &CrashReportDialogController::OnMoreInfo)
        .Method("OnCloseApp", &CrashReportDialogController::OnCloseApp);
}

namespace {

// The first `count` code points of UTF-8 text, so a cut never splits a character.
std::string Utf8Prefix(const std::string& text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t points = 0; i < text.size(); ++points) {
        if (points == count) return text.substr(0, i);
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text;
}

}  // namespace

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
        if (eng::Transform* details =
                TransformExtensions::FindDeepChild(&transform(), CRASH_DETAIL_TXT_NAME)) {
            if (auto* text = details->gameObject().GetComponent<eng::Text>()) text->text += name;
        }
    }
    if (!stackTrace.empty() && StackTraceText)
        StackTraceText->text = Utf8Prefix(stackTrace, MAX_STACK_TRACE_SHOWN);
}

void CrashReportDialogController::OnMoreInfo() {
    OpenSupportPageBehindGate();
}

void CrashReportDialogController::OnCloseApp() {
    eng::Application::Quit();
}

}  // namespace game
