/*
 * Listens to the log and turns the first exception line of a run into a web form posted to the
 * crash address and into a dialog. Start subscribes HandleMessageReceived, which passes each
 * exception within the limit to SendCrashToServerAsync and then to ShowCrashDialog. The form is
 * built by BuildReportForm, which scrubs folders and the login name from the text before measuring
 * and cutting it, so the size limit applies to what is really sent. SendReport then waits for the
 * answer over several frames. The build date helpers turn two version numbers into the form's time
 * stamps.
 */
#include "game/services/CrashHandler.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Utf8.h"
#include "engine/platform/BuildVersion.h"
#include "engine/platform/DevicePlatform.h"
#include "engine/platform/Endpoints.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/WebRequest.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/InputField.h"
#include "game/services/CrashReportDialogController.h"
#include "game/services/DebugMessageReportMenuController.h"
#include "game/services/GameFlags.h"

namespace game {

// Only the two templates and the test switch are registered; messageReportMenu and errorsReported
// are filled in while the game runs.
ICEFALL_REFLECT(CrashHandler, eng::Behaviour) {
    type.Field("DebugMessagesReportMenuPrefab", &CrashHandler::DebugMessagesReportMenuPrefab)
        .Field("CrashReportDialogPrefab", &CrashHandler::CrashReportDialogPrefab)
        .Field("debugTestMode", &CrashHandler::debugTestMode);
}

namespace {

using eng::Utf8;

// The longest prefix of whole code points whose form encoding fits `budget` bytes.
std::string CutEncodedToFit(std::string_view text, std::size_t budget) {
    // Cost is counted on encoded bytes, while i moves over raw ones. With a budget of 5, "aé"
    // gives "a": the "a" costs 1, but "é" becomes %C3%A9, and 1 + 6 is over 5.
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Continuation bytes are taken together with their lead byte, so a cut never falls inside
        // a character.
        std::size_t end = i + 1;
        while (end < text.size() && Utf8::IsContinuationByte(text[end]))
            ++end;
        const std::size_t cost = eng::WebForm::EncodeComponent(text.substr(i, end - i)).size();
        if (used + cost > budget) break;
        used += cost;
        i = end;
    }
    return std::string(text.substr(0, i));
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A dash or a dot can continue a folder name, so "/home/al" is not matched in "/home/al-old". A
// slash is left out because it ends the folder's name.
bool IsPathChar(char c) {
    return IsNameChar(c) || c == '-' || c == '.';
}

// Every occurrence of `what` that is not the start of a longer name ("/home/al" is not in
// "/home/alice"); with `wholeWord` it must not end a longer name either.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with, bool wholeWord) {
    // An empty text is found at every position without moving the search on, so the loop below
    // would never end. This also lets an unset Privacy field mean "nothing to replace".
    if (what.empty()) return;
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        const std::size_t end = at + what.size();
        const bool endsName =
            end >= text.size() || !(wholeWord ? IsNameChar(text[end]) : IsPathChar(text[end]));
        const bool startsName = !wholeWord || at == 0 || !IsNameChar(text[at - 1]);
        if (endsName && startsName) {
            text.replace(at, what.size(), with);
            // The search goes on after the inserted text, so a replacement is never itself
            // searched.
            at += with.size();
        } else {
            at = end;
        }
    }
}

// "  at /home/alice/icefall/build/icefall(game::Foo()+0x1f) [0x5581]" names the binary by
// its full path; only its file name is kept.
std::string ShortenFrameBinaries(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        // The line keeps its newline, so the pieces joined in `out` have the same line breaks as
        // the input.
        lineEnd = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd;
        std::size_t at = 0;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        // Lines that are not frames, such as a message's own text, pass through unchanged.
        if (line.compare(at, 3, "at ") != 0) {
            out += line;
            continue;
        }
        const std::size_t pathStart = at + 3;
        std::size_t pathEnd = pathStart;
        // The path ends at the bracket, so a slash within the function's signature is not taken
        // for a folder separator.
        while (pathEnd < line.size() && line[pathEnd] != '(' && line[pathEnd] != ' ' && line[pathEnd] != '\n')
            ++pathEnd;
        const std::size_t slash = line.substr(pathStart, pathEnd - pathStart).rfind('/');
        if (slash == std::string_view::npos) {
            out += line;
        } else {
            // The indent and "at " are kept and the folders dropped: the frame above becomes "  at
            // icefall(game::Foo()+0x1f) [0x5581]".
            out += line.substr(0, pathStart);
            out += line.substr(pathStart + slash + 1);
        }
    }
    return out;
}

// ReplaceAll looks at the character after the match, so a folder ending in a slash would fail to
// match "/home/al/x", where a name follows. A bare "/" becomes empty, which ReplaceAll ignores,
// since the root names nobody.
std::string TrimTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path == "/" ? std::string() : path;
}

// getenv returns null for an unset variable, and a std::string must not be built from null; unset
// and empty therefore look the same to callers.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

void CrashHandler::Awake() {
    eng::DontDestroyOnLoad(&gameObject());
}

void CrashHandler::Start() {
    // The panel is made before the subscription below, so it is ready for the first line that
    // arrives through it.
    if (debugTestMode) {
        eng::Log::Error(DEBUG_TEST_MODE_LEFT_ON);
        ShowDebugMenuOnScreen();
    }
    // Zero means not subscribed. The check keeps a second call from subscribing twice, which would
    // handle each line twice.
    if (subscription_ == 0) {
        subscription_ = eng::Log::Subscribe([this](const eng::LogLine& line) {
            HandleMessageReceived(line.message, line.stackTrace, line.severity);
        });
    }
}

void CrashHandler::OnDestroy() {
    // The subscribed lambda holds `this`, so it has to be removed before the handler goes away.
    if (subscription_ != 0) eng::Log::Unsubscribe(subscription_);
    subscription_ = 0;
}

void CrashHandler::HandleMessageReceived(const std::string& condition, const std::string& stackTrace,
                                         eng::LogSeverity type) {
    // This runs as a log callback, so an exception leaving it would surface in whatever code
    // logged the line.
    try {
        if (type == eng::LogSeverity::Exception) {
            // Counted before any work is done, so an exception line logged while the report is
            // being made already finds the limit used up.
            ++errorsReported;
            if (errorsReported <= MAX_ERRORS_TO_REPORT) {
                SendCrashToServerAsync(condition, stackTrace);
                ShowCrashDialog(condition, stackTrace, type);
            }
        }
        if (debugTestMode) LogMessageToScreen(condition, stackTrace, type);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("The crash reporter failed: ") + e.what());
    } catch (...) {
        eng::Log::Error("The crash reporter failed");
    }
}

void CrashHandler::ShowCrashDialog(const std::string& condition, const std::string& stackTrace,
                                   eng::LogSeverity type) {
    if (!CrashReportDialogPrefab) return;
    try {
        // The template may lack the controller; the dialog then still appears, but without the
        // error's details.
        eng::GameObject* dialog = eng::Instantiate(CrashReportDialogPrefab);
        if (!dialog) return;
        if (auto* controller = dialog->GetComponent<CrashReportDialogController>())
            controller->Init(condition, stackTrace, type);
    } catch (const std::exception& e) {
        eng::Log::Error("The crash dialog " + CrashReportDialogPrefab.path +
                        " could not be shown: " + e.what());
    }
}

void CrashHandler::ShowDebugMenuOnScreen() {
    if (!DebugMessagesReportMenuPrefab) return;
    eng::GameObject* panel = nullptr;
    try {
        panel = eng::Instantiate(DebugMessagesReportMenuPrefab);
    } catch (const std::exception& e) {
        eng::Log::Error("The debug message panel " + DebugMessagesReportMenuPrefab.path +
                        " could not be shown: " + e.what());
        return;
    }
    if (!panel) return;
    auto* controller = panel->GetComponent<DebugMessageReportMenuController>();
    if (!controller) return;
    // Set only once the panel and its controller exist; until then LogMessageToScreen returns
    // without doing anything.
    messageReportMenu = controller;
    // The panel has to outlast scene changes, as the handler does, because it goes on receiving
    // lines.
    eng::DontDestroyOnLoad(panel);
    if (controller->messagesReport) {
        eng::InputField& field = *controller->messagesReport;
        // Appended, so text already in the field stays above the build number.
        field.SetText(field.text() + "Build Number: " + GetFullBuildNumber() + "\n\n");
    }
}

void CrashHandler::LogMessageToScreen(const std::string& condition, const std::string& stackTrace,
                                      eng::LogSeverity /*type*/) {
    if (!messageReportMenu || !messageReportMenu->messagesReport) return;
    eng::InputField& field = *messageReportMenu->messagesReport;
    field.SetText(field.text() + condition + "\n" + stackTrace + "\n");
}

void CrashHandler::SendCrashToServerAsync(const std::string& condition, const std::string& stackTrace) {
    // Both refusals come before the form is built, so no device details are gathered for a report
    // that will not go out.
    if (Flag(GameFlag::NoExternalLinks)) return;
    const std::string& url = eng::Endpoints::CrashReportUrl();
    if (url.empty()) return;
    std::optional<eng::WebForm> form;
    try {
        const eng::Scene* scene = eng::SceneManager::GetActiveScene();
        // An active scene with this name counts as no scene, and BuildReportForm then leaves the
        // field out.
        const std::string sceneName =
            scene && scene->name() != "DontDestroyOnLoad" ? scene->name() : std::string();
        form = BuildReportForm(condition, stackTrace, sceneName, Privacy::OfThisDevice());
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("The crash report could not be built: ") + e.what());
        return;
    }
    if (!form) return;  // an injected error is shown, never sent
    if (isActiveAndEnabled()) {
        StartRoutine(SendReport(url, std::move(*form)));
    } else {
        // No routine can run on an inactive handler; the answer is ignored anyway.
        pendingReport_ = eng::WebRequest::Post(url, *form);
    }
}

// The address and form are taken by value because the routine goes on after its caller has
// returned; references could outlive what they point to.
eng::Routine CrashHandler::SendReport(std::string url, eng::WebForm form) {
    std::shared_ptr<eng::WebRequest> request;
    try {
        request = eng::WebRequest::Post(std::move(url), form);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("The crash report could not be sent: ") + e.what());
        co_return;
    }
    // Stored for pendingReport(), while the local pointer keeps the request alive for the loop
    // even if the member is replaced.
    pendingReport_ = request;
    while (!request->isDone())
        co_await eng::NextFrame{};
    // Whatever the answer, the report is done with: a failed one is dropped, not retried.
}

// The source is static, so one set by SetFlagSource applies to all handlers.
bool CrashHandler::Flag(GameFlag flag) {
    return flagSource_ ? flagSource_(flag) : GameFlags::GetValue(flag);
}

void CrashHandler::SetFlagSource(FlagSource source) {
    flagSource_ = std::move(source);
}

int CrashHandler::GetBuildNumber() {
    return eng::BuildVersion::build();
}

std::string CrashHandler::GetFullBuildNumber() {
    return eng::BuildVersion::Full();
}

CrashHandler::BuildDateTime CrashHandler::GetBuildDateTime() {
    return BuildDateTimeOf(eng::BuildVersion::build(), eng::BuildVersion::revision());
}

CrashHandler::BuildDateTime CrashHandler::BuildDateTimeOf(int build, int revision) {
    // Worked in seconds as long long, so large numbers do not overflow int. Build 1 with revision
    // 43200 gives 86400 + 86400 = 172800 seconds, which is day 2 at midnight: 2000-01-03 00:00:00.
    const long long total = static_cast<long long>(build) * 86400 + static_cast<long long>(revision) * 2;
    long long days = total / 86400;
    long long seconds = total % 86400;
    // Division in C++ rounds toward zero, so a negative total leaves a negative remainder. Build 0
    // with revision -1 gives -2 seconds, corrected to day -1 and 86398 seconds: 1999-12-31
    // 23:59:58.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (H. Hinnant's algorithm); 2000-01-01 is day 10957.
    const long long z = days + 10957 + 719468;
    // Years are counted from March here, which puts the leap day last. For 2000-01-01, z is
    // 730425, era 4, doe 146037, yoe 399, doy 306 and mp 10.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    BuildDateTime at;
    at.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    at.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, hence the extra one: 399 + 1600
    // + 1 = 2000.
    at.year = static_cast<int>(yoe + era * 400 + (at.month <= 2 ? 1 : 0));
    at.hour = static_cast<int>(seconds / 3600);
    at.minute = static_cast<int>(seconds / 60 % 60);
    at.second = static_cast<int>(seconds % 60);
    return at;
}

std::string CrashHandler::FormatBuildDate(const BuildDateTime& at) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", at.year, at.month, at.day);
    return text;
}

std::string CrashHandler::FormatBuildDateTime(const BuildDateTime& at) {
    // Hours 0 and 12 both give 12, and 15 gives 3. The parts are not padded, so 15:04:05 is
    // written ":3-4-5".
    const int hour12 = at.hour % 12 == 0 ? 12 : at.hour % 12;
    char text[48];
    std::snprintf(text, sizeof text, ":%d-%d-%d", hour12, at.minute, at.second);
    return FormatBuildDate(at) + text;
}

// In "game::LoadError: bad file" the pair of colons is stepped over and the single one ends the
// name, giving "game::LoadError".
std::string CrashHandler::ErrorTypeOf(std::string_view condition) {
    for (std::size_t i = 0; i < condition.size(); ++i) {
        if (condition[i] != ':') continue;
        if (i + 1 < condition.size() && condition[i + 1] == ':') {
            ++i;  // "::" belongs to a qualified name
            continue;
        }
        return i == 0 ? std::string(condition) : std::string(condition.substr(0, i));
    }
    return std::string(condition);
}

std::string_view CrashHandler::UnqualifiedName(std::string_view typeName) {
    // The last "::" counts, so "game::InjectedException" gives "InjectedException"; a name without
    // one is returned whole. The result is a view into the argument and must not outlive it.
    const std::size_t at = typeName.rfind("::");
    return at == std::string_view::npos ? typeName : typeName.substr(at + 2);
}

CrashHandler::Privacy CrashHandler::Privacy::OfThisDevice() {
    Privacy privacy;
    privacy.home = TrimTrailingSlashes(Environment("HOME"));
    try {
        privacy.data = TrimTrailingSlashes(eng::PersistentData::Path().string());
    } catch (const std::exception&) {
        // No data folder on this device: there is none to leak either.
    }
    privacy.user = Environment("USER");
    // LOGNAME is asked only when USER is unset or empty.
    if (privacy.user.empty()) privacy.user = Environment("LOGNAME");
    return privacy;
}

// The order matters, as each step searches the result of the one before. With home "/home/alice"
// and data "/home/alice/save", "/home/alice/save/a.txt" becomes "<data>/a.txt"; replacing home
// first would leave "~/save/a.txt", where the data folder no longer matches.
std::string CrashHandler::Scrub(std::string_view text, const Privacy& privacy) {
    std::string out = ShortenFrameBinaries(text);
    // The data folder usually lies inside the home folder: it goes first.
    ReplaceAll(out, privacy.data, "<data>", false);
    ReplaceAll(out, privacy.home, "~", false);
    // The login name goes last because it is often part of the home path; replaced earlier, it
    // would keep that path from matching.
    ReplaceAll(out, privacy.user, "<user>", true);
    return out;
}

std::optional<eng::WebForm> CrashHandler::BuildReportForm(const std::string& condition,
                                                          const std::string& stackTrace,
                                                          const std::string& sceneName,
                                                          const Privacy& privacy) {
    std::string errorType = condition.empty() ? std::string("unknown") : ErrorTypeOf(condition);
    // Compared before scrubbing, which could change the name.
    if (UnqualifiedName(errorType) == INJECTED_EXCEPTION_CLASSNAME) return std::nullopt;
    errorType = Scrub(errorType, privacy);

    const BuildDateTime built = GetBuildDateTime();
    eng::WebForm head;
    head.AddField("report_type", "UncaughtException");
    head.AddField("os", eng::DevicePlatforms::Name());
    head.AddField("bld_tstmp", FormatBuildDate(built));
    head.AddField("bld_tstmpl", FormatBuildDateTime(built));
    if (!sceneName.empty()) head.AddField("scene", sceneName);
    std::string msg;
    // Scrubbed first and cut second: a cut through the middle of a folder's path would leave a
    // piece that no longer matches.
    if (!condition.empty()) msg = std::string(Utf8::Prefix(Scrub(condition, privacy), MAX_ERR_MSG_LEN));

    // Everything but error_type and the trace is bounded; a type name with no colon after
    // it is the whole text, so it is cut if the body would pass its limit.
    std::size_t fixed = head.Encode().size() + std::string_view("&error_type=").size();
    if (!msg.empty()) fixed += std::string_view("&msg=").size() + eng::WebForm::EncodeComponent(msg).size();
    // If the other fields take 1000 bytes, 16384 - 1000 = 15384 are left for the type name. The
    // zero case keeps the unsigned subtraction from wrapping round.
    if (fixed + eng::WebForm::EncodeComponent(errorType).size() > MAX_REPORT_BYTES)
        errorType = CutEncodedToFit(errorType, fixed < MAX_REPORT_BYTES ? MAX_REPORT_BYTES - fixed : 0);
    // From here `fixed` covers everything but the trace, which gets whatever is left.
    fixed += eng::WebForm::EncodeComponent(errorType).size();

    eng::WebForm form = std::move(head);
    form.AddField("error_type", errorType);
    if (!msg.empty()) form.AddField("msg", msg);

    if (!stackTrace.empty()) {
        const std::string trace = Scrub(stackTrace, privacy);
        const std::size_t label = std::string_view("&stackTrace=").size();
        // The field's label is paid for out of the same limit, and the comparison again avoids an
        // unsigned wrap.
        std::size_t budget = fixed + label < MAX_REPORT_BYTES ? MAX_REPORT_BYTES - fixed - label : 0;
        // Whole frames only, outermost ones dropped first.
        std::size_t kept = 0;
        // With a budget of 100 and lines costing 60, 30 and 25, the first two are kept and the
        // third does not fit in the remaining 10. The loop stops there, so the kept text has no
        // gaps.
        while (kept < trace.size()) {
            std::size_t end = trace.find('\n', kept);
            end = end == std::string::npos ? trace.size() : end + 1;
            const std::size_t cost =
                eng::WebForm::EncodeComponent(std::string_view(trace).substr(kept, end - kept)).size();
            if (cost > budget) break;
            budget -= cost;
            kept = end;
        }
        // If not even the first line fits, the field is left out instead of being sent empty.
        if (kept > 0) form.AddField("stackTrace", trace.substr(0, kept));
    }
    return form;
}

}  // namespace game
