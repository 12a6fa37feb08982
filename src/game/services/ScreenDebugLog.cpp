/*
 * Shows log lines in a text on a canvas while enableLogToScreen is set. Awake shows the canvas and
 * subscribes to the engine's log; each line then goes through OnLogMessageRedeived, which trims
 * the list, appends the new entry and rewrites the whole text. OnDestroy ends the subscription and
 * hides the canvas.
 */
#include "game/services/ScreenDebugLog.h"

#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(ScreenDebugLog, eng::Behaviour) {
    type.Field("enableLogToScreen", &ScreenDebugLog::enableLogToScreen)
        .Field("debugLogCanvas", &ScreenDebugLog::debugLogCanvas)
        .Field("debugLogText", &ScreenDebugLog::debugLogText)
        .Field("maxLines", &ScreenDebugLog::maxLines)
        .Range(0, 10000);
}

const char* ScreenDebugLog::TypeName(eng::LogSeverity type) {
    switch (type) {
        case eng::LogSeverity::Debug:
            return "Log";
        case eng::LogSeverity::Warning:
            return "Warning";
        case eng::LogSeverity::Error:
            return "Error";
        case eng::LogSeverity::Exception:
            return "Exception";
    }
    return "Log";
}

void ScreenDebugLog::Awake() {
    if (!enableLogToScreen) {
        ShowCanvas(false);
        return;
    }
    ShowCanvas(true);
    // 0 stands for no subscription, so a second Awake does not subscribe twice. The callback
    // captures this, so it must be unsubscribed before the object goes.
    if (subscription_ == 0) {
        subscription_ = eng::Log::Subscribe([this](const eng::LogLine& line) {
            OnLogMessageRedeived(line.message, line.stackTrace, line.severity);
        });
    }
}

void ScreenDebugLog::OnDestroy() {
    if (!enableLogToScreen) return;
    if (subscription_ != 0) eng::Log::Unsubscribe(subscription_);
    subscription_ = 0;
    ShowCanvas(false);
}

void ScreenDebugLog::OnLogMessageRedeived(const std::string& condition, const std::string& stackTrace,
                                          eng::LogSeverity type) {
    // The trim comes before the append: with maxLines 30 and 31 entries held, one goes and the new
    // one makes 31 again. A negative maxLines counts as 0, since cast to size_t it would become a
    // huge limit.
    if (messages.size() > static_cast<std::size_t>(maxLines < 0 ? 0 : maxLines)) messages.pop_front();
    std::string entry = std::string(TypeName(type)) + ": " + condition;
    if (type == eng::LogSeverity::Exception) entry += "    " + stackTrace;
    messages.push_back(std::move(entry));

    sb.clear();
    for (const std::string& message : messages) {
        sb += message;
        sb += '\n';
    }
    if (debugLogText) debugLogText->text = sb;
}

void ScreenDebugLog::ShowCanvas(bool shown) {
    if (debugLogCanvas) debugLogCanvas->SetEnabled(shown);
}

}  // namespace game
