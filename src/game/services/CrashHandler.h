#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/platform/WebForm.h"
#include "engine/scene/Template.h"
#include "game/services/GameFlag.h"

namespace eng {
class WebRequest;
}

namespace game {

class DebugMessageReportMenuController;

// Watches the game's log. The first error of a run (an exception line) is posted to the
// crash-report address as a web form and shown in the crash dialog; later errors are
// neither sent nor shown. In debug test mode a message panel also lists every log line.
//
// What leaves the device is only the form's fields below, scrubbed of the player's folders
// and login name, at most MAX_REPORT_BYTES long; nothing is sent when the edition has
// NoExternalLinks or no crash-report address was configured. The handler never raises.
class CrashHandler : public eng::Behaviour {
  public:
    static constexpr const char* DEBUG_MESSAGES_REPORT_MENU_NAME = "DebugMessagesReportMenu";
    static constexpr int MAX_ERRORS_TO_REPORT = 1;
    static constexpr const char* INJECTED_EXCEPTION_CLASSNAME = "InjectedException";
    // Characters (code points) of the error text sent as "msg".
    static constexpr std::size_t MAX_ERR_MSG_LEN = 170;
    // The whole encoded form body, in bytes.
    static constexpr std::size_t MAX_REPORT_BYTES = 16 * 1024;
    static constexpr const char* DEBUG_TEST_MODE_LEFT_ON =
        "You forgot to reset CrashHandler.debugTestMode to false!";

    // Answers a flag's value; the edition table (GameFlags::GetValue) unless a test gives another.
    using FlagSource = std::function<bool(GameFlag)>;

    eng::TemplateAsset DebugMessagesReportMenuPrefab;
    eng::TemplateAsset CrashReportDialogPrefab;
    bool debugTestMode = false;

    eng::Ref<DebugMessageReportMenuController> messageReportMenu;
    // Every error of the run; never reset, so one report and one dialog a run.
    int errorsReported = 0;

    // The handler and its manager object last the whole run.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void HandleMessageReceived(const std::string& condition, const std::string& stackTrace,
                               eng::LogSeverity type);
    void ShowDebugMenuOnScreen();
    void SendCrashToServerAsync(const std::string& condition, const std::string& stackTrace);
    void LogMessageToScreen(const std::string& condition, const std::string& stackTrace,
                            eng::LogSeverity type);

    // The third part of the four-part version (days since 2000-01-01 of the commit).
    static int GetBuildNumber();
    // "major.minor.build.revision".
    static std::string GetFullBuildNumber();
    struct BuildDateTime {
        int year = 2000, month = 1, day = 1;
        int hour = 0, minute = 0, second = 0;  // 24-hour clock
    };
    // 2000-01-01 00:00:00 plus `build` days and 2 x `revision` seconds.
    static BuildDateTime GetBuildDateTime();
    static BuildDateTime BuildDateTimeOf(int build, int revision);
    // "2000-01-01" and "2000-01-01:12-0-0" (12-hour clock, no AM/PM: the endpoint's format).
    static std::string FormatBuildDate(const BuildDateTime& at);
    static std::string FormatBuildDateTime(const BuildDateTime& at);

    // The error's type name: the text before the first single colon (one that is not part
    // of "::", so a qualified C++ name stays whole); the whole text when that colon comes
    // first or there is none; "" for no text.
    static std::string ErrorTypeOf(std::string_view condition);
    // The name after the last "::" (what is compared with INJECTED_EXCEPTION_CLASSNAME).
    static std::string_view UnqualifiedName(std::string_view typeName);

    // What is taken out of a report before it leaves the device.
    struct Privacy {
        std::string home;  // -> "~"
        std::string data;  // -> "<data>"
        std::string user;  // -> "<user>", as a whole word
        // The running player's home folder, data folder and login name.
        static Privacy OfThisDevice();
    };
    // The binary in each stack frame cut to its file name, then the folders and the login name.
    static std::string Scrub(std::string_view text, const Privacy& privacy);

    // The report's form, its fields in the endpoint's order; none for an injected error.
    // `sceneName` empty leaves "scene" out.
    static std::optional<eng::WebForm> BuildReportForm(const std::string& condition,
                                                       const std::string& stackTrace,
                                                       const std::string& sceneName, const Privacy& privacy);

    // Tests answer the edition's flags themselves; an empty source restores the edition table.
    static void SetFlagSource(FlagSource source);

    // The report last started, while it is kept (tests, the quit wait).
    const std::shared_ptr<eng::WebRequest>& pendingReport() const { return pendingReport_; }

  private:
    eng::Routine SendReport(std::string url, eng::WebForm form);
    static bool Flag(GameFlag flag);
    void ShowCrashDialog(const std::string& condition, const std::string& stackTrace, eng::LogSeverity type);

    int subscription_ = 0;
    std::shared_ptr<eng::WebRequest> pendingReport_;
    static inline FlagSource flagSource_;
};

}  // namespace game
