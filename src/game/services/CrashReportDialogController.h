#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The crash dialog: names the error, shows where it happened, and offers help (the support
// page, behind the parents' gate) or closing the game.
class CrashReportDialogController : public eng::Behaviour {
  public:
    static constexpr const char* CRASH_DETAIL_TXT_NAME = "CrashDetailsTxt";
    // Characters of the stack trace the dialog shows.
    static constexpr std::size_t MAX_STACK_TRACE_SHOWN = 500;

    eng::Ref<eng::Text> StackTraceText;

    void Init(const std::string& condition, const std::string& stackTrace, eng::LogSeverity type);
    void OnMoreInfo();
    void OnCloseApp();

    // The error's type name, by the same rule as the report's "error_type" (a qualified
    // C++ name stays whole); "" for no text.
    static std::string ExceptionNameFromCondition(std::string_view condition);
};

// "More info" on the error dialogs: the support page is a link out of the game, so it opens
// only behind the parents' gate. This build has no gate yet: nothing opens, a line is
// logged and the dialog stays.
void OpenSupportPageBehindGate();
inline constexpr const char* SUPPORT_PAGE_NEEDS_GATE =
    "The support page opens behind the parents' gate, which this build does not have yet";

}  // namespace game
