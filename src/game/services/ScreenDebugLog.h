#pragma once

#include <deque>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace game {

// The log on screen, for testers: the latest lines, oldest first, each "Type: text"
// (exceptions with their stack trace). Off unless enableLogToScreen is set.
class ScreenDebugLog : public eng::Behaviour {
  public:
    bool enableLogToScreen = false;
    eng::Ref<eng::Canvas> debugLogCanvas;
    eng::Ref<eng::Text> debugLogText;
    int maxLines = 30;

    // Once the list holds more than maxLines entries the oldest goes, so it keeps at most
    // maxLines + 1.
    std::deque<std::string> messages;

    void Awake() override;
    void OnDestroy() override;

    void OnLogMessageRedeived(const std::string& condition, const std::string& stackTrace,
                              eng::LogSeverity type);

    // "Log" for the engine's Debug lines, else the severity's own name.
    static const char* TypeName(eng::LogSeverity type);

  private:
    void ShowCanvas(bool shown);

    std::string sb;
    int subscription_ = 0;
};

}  // namespace game
