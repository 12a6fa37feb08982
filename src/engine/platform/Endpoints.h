#pragma once

#include <optional>
#include <string>

namespace eng {

// The addresses the game talks to outside itself, set when the game is configured
// (ICEFALL_CRASH_REPORT_URL, ICEFALL_SUPPORT_URL) and checked there: https, or http to
// this machine only. An empty address means the feature is off: no crash report is ever
// sent, no support page is offered.
class Endpoints {
  public:
    // Where crash reports are posted; "" sends nothing.
    static const std::string& CrashReportUrl();
    // The support page ("More info" on the error dialogs); "" when there is none.
    static const std::string& SupportUrl();
    // Tests point the game at their own server; std::nullopt restores the built address.
    // Main thread only, like everything that reads them.
    static void SetForTests(std::optional<std::string> crashReportUrl, std::optional<std::string> supportUrl);
};

}  // namespace eng
