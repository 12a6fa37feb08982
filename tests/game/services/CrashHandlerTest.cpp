/*
 * Runs a crash handler against a loopback HTTP listener and checks what a logged exception leads
 * to: a form post, a dialog and, in test mode, text on a debug panel. MakeHandler sets the
 * endpoint, builds the handler and runs the frame in which it subscribes, so a test logs its
 * errors after that call. FinishReport then mixes frames with real waiting until the post is over,
 * and the form helpers turn the received body back into names and values. The tests outside the
 * fixture call the handler's static functions directly.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildVersion.h"
#include "engine/platform/DevicePlatform.h"
#include "engine/platform/Endpoints.h"
#include "engine/platform/IUrlOpener.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/WebRequest.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/common/InjectedException.h"
#include "game/services/CrashHandler.h"
#include "game/services/CrashReportDialogController.h"
#include "game/services/DebugMessageReportMenuController.h"
#include "game/services/GameFlag.h"
#include "game/services/TransformExtensions.h"
#include "support/HttpListener.h"
#include "support/RunInUpdate.h"
#include "support/TempAssetRoot.h"
#include "support/UrlRecorder.h"

namespace game {
namespace {

using eng::LogSeverity;
using testsupport::HttpListener;
using Fields = std::vector<std::pair<std::string, std::string>>;

// A loopback address nobody listens on: the connection is refused.
std::string RefusingUrl() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so the system picks a free one; getsockname reads
    // it back, and closing the socket leaves that port with no listener.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/crash";
}

// Accepts both letter cases, and a character that is no hex digit counts as 0 instead of failing.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// Undoes form encoding: '+' becomes a space and "%41" becomes 4 * 16 + 1 = 65, the letter A. A '%'
// with fewer than two characters after it is copied as it stands.
std::string Decode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            // Skips the two digits just used; the loop's own step moves past the '%'.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// A form body as the endpoint reads it: names and values, in order.
Fields ParseForm(const std::string& body) {
    Fields fields;
    std::size_t at = 0;
    // An empty body gives no fields. After the last pair, end is the body's size, so at becomes
    // size + 1 and the loop ends.
    while (at <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        // The split comes before decoding, so an encoded '&' or '=' stays inside its value.
        // "a=1&b" gives a with "1" and b with an empty value.
        fields.emplace_back(Decode(pair.substr(0, eq)),
                            eq == std::string::npos ? "" : Decode(pair.substr(eq + 1)));
        at = end + 1;
    }
    return fields;
}

// Returns the first match. An absent field gives nullopt, which the tests can tell from a field
// that was sent empty.
std::optional<std::string> FieldOf(const Fields& fields, const std::string& name) {
    for (const auto& [key, value] : fields) {
        if (key == name) return value;
    }
    return std::nullopt;
}

std::vector<std::string> NamesOf(const Fields& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields)
        names.push_back(field.first);
    return names;
}

// A small crash dialog: the details text sits two levels down, as in the shipped card.
constexpr const char* DIALOG_TEMPLATE = R"({
  "name": "CrashDialog",
  "components": [
    { "type": "RectTransform" },
    { "type": "CrashReportDialogController", "StackTraceText": "trace" }
  ],
  "children": [
    { "name": "Card", "components": [ { "type": "RectTransform" } ],
      "children": [
        { "name": "CrashDetailsTxt",
          "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "Error: " } ] } ] },
    { "id": "trace", "name": "Trace", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] }
  ]
})";

// The ids "panel" and "field" tie the controller's two references to the child nodes; the test
// mode test reads the panel's text through messagesReport.
constexpr const char* PANEL_TEMPLATE = R"({
  "name": "DebugMessagesReportMenu",
  "components": [
    { "type": "RectTransform" },
    { "type": "DebugMessageReportMenuController", "panelRectTransform": "panel", "messagesReport": "field" }
  ],
  "children": [
    { "id": "panel", "name": "Panel", "components": [ { "type": "RectTransform" } ],
      "children": [
        { "id": "field", "name": "Messages",
          "components": [ { "type": "RectTransform" }, { "type": "InputField", "readOnly": true, "multiLine": true } ] } ] }
  ]
})";

using RecordingOpener = testsupport::UrlRecorder;

// A crash handler on a persistent manager object, reporting to `endpoint` (the listener's
// address unless given), the edition's flags answered by `noExternalLinks`.
class CrashReportTest : public ::testing::Test {
  protected:
    // Templates are written and the flag source installed before a test builds its handler. The
    // quit request is static state, so one left by an earlier test is cleared as well.
    void SetUp() override {
        assets_.Write("templates/test/CrashDialog.json", DIALOG_TEMPLATE);
        assets_.Write("templates/test/DebugPanel.json", PANEL_TEMPLATE);
        runtime_.UseVirtualClock();
        eng::Application::ResetQuit();
        // The lambda reads noExternalLinks_ at the time of the question, so a test can change it
        // between handlers. It captures this, which is why TearDown removes it before the fixture
        // goes away.
        CrashHandler::SetFlagSource(
            [this](GameFlag flag) { return flag == GameFlag::NoExternalLinks && noExternalLinks_; });
    }
    void TearDown() override {
        CrashHandler::SetFlagSource({});
        eng::Endpoints::SetForTests(std::nullopt, std::nullopt);
        eng::Application::ResetQuit();
    }

    // An empty endpoint stands for having nowhere to report to. The template names and
    // debugTestMode are filled in before the frame below, because the handler starts in that frame
    // and, in test mode, has its panel once the frame is over.
    CrashHandler* MakeHandler(const std::string& endpoint, bool debugTestMode = false) {
        eng::Endpoints::SetForTests(endpoint, std::string());
        eng::GameObject* managers = eng::GameObject::Create("Managers");
        auto* handler = managers->AddComponent<CrashHandler>();
        handler->CrashReportDialogPrefab = {"test/CrashDialog"};
        handler->DebugMessagesReportMenuPrefab = {"test/DebugPanel"};
        handler->debugTestMode = debugTestMode;
        runtime_.RunFrame();  // Start: subscribes
        return handler;
    }

    // Frames (with real time passing for the network) until the handler's report is done.
    void FinishReport(const CrashHandler& handler) {
        // Leaves at once when there is no report, and gives up after 500 rounds of 5 ms, at least
        // 2.5 s of sleeping. A caller that needs the request to have arrived must still wait on
        // the server.
        for (int i = 0; i < 500; ++i) {
            const auto& pending = handler.pendingReport();
            if (!pending || pending->isDone()) break;
            runtime_.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Two more frames give the handler a chance to act on the finished report before the test
        // looks.
        runtime_.RunFrames(2);
    }

    static std::vector<CrashReportDialogController*> Dialogs() {
        return eng::GameObject::FindObjectsOfType<CrashReportDialogController>();
    }

    // A missing details node gives "(none)", so the test fails on a comparison instead of
    // following a null pointer.
    static std::string DetailsText(const CrashReportDialogController& dialog) {
        eng::Transform* details = TransformExtensions::FindDeepChild(&dialog.transform(), "CrashDetailsTxt");
        return details ? details->gameObject().GetComponent<eng::Text>()->text : "(none)";
    }

    // Members are destroyed in reverse order, so the log capture goes first, then the runtime, and
    // the folder with the templates outlasts both.
    testsupport::TempAssetRoot assets_;
    eng::Runtime runtime_;
    eng::LogCapture log_;
    bool noExternalLinks_ = false;
};

TEST_F(CrashReportTest, TheFirstErrorOfTheRunIsPostedOnceAndShownInOneDialog) {
    HttpListener server;
    CrashHandler* handler = MakeHandler(server.url());
    eng::Log::Exception("game::FractionException: a denominator of 0", "  at game::Fraction::Fraction()\n");
    eng::Log::Exception("std::runtime_error: and then another", "  at elsewhere()\n");
    FinishReport(*handler);
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));
    // Ten further frames give a second post or dialog time to appear before the counts are
    // checked. The second error still raises errorsReported to 2.
    runtime_.RunFrames(10);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(handler->errorsReported, 2);
    const auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    // The dialog shows just the type, up to the colon that ends it; the "::" inside the qualified
    // name does not cut it short. The posted msg keeps the whole text.
    EXPECT_EQ(DetailsText(*dialogs[0]), "Error: game::FractionException");
    EXPECT_EQ(FieldOf(ParseForm(HttpListener::BodyOf(server.Received(0))), "msg"),
              "game::FractionException: a denominator of 0");
}

TEST_F(CrashReportTest, ReportsByTheErrorText) {
    // 3 + 397 = 400 characters, of which the posted msg keeps the first 170. The type before the
    // colon is just "E".
    const std::string long400 = "E: " + std::string(397, 'x');
    struct Case {
        const char* name;
        std::string condition;
        bool posted;
        std::optional<std::string> errorType;
        std::optional<std::string> msg;
        std::string shownName;
    };
    // The last two columns before the shown name are what the form should hold. Text without a
    // type before a colon serves whole as the type, and an empty text is posted as "unknown" with
    // no msg field. The injected rows post nothing, so their empty values are not compared, but
    // their dialog still shows.
    const std::vector<Case> cases = {
        {"type and text", "FractionException: 1/0", true, "FractionException", "FractionException: 1/0",
         "FractionException"},
        {"colon first", ": no type given", true, ": no type given", ": no type given", ": no type given"},
        {"qualified C++ name", "game::CantSliceException: too small", true, "game::CantSliceException",
         "game::CantSliceException: too small", "game::CantSliceException"},
        {"no colon at all", "std::bad_alloc", true, "std::bad_alloc", "std::bad_alloc", "std::bad_alloc"},
        {"400 characters", long400, true, "E", long400.substr(0, 170), "E"},
        {"no text", "", true, "unknown", std::nullopt, ""},
        {"injected, qualified", "game::InjectedException: test", false, {}, {}, "game::InjectedException"},
        {"injected, bare", "InjectedException", false, {}, {}, "InjectedException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpListener server;
        CrashHandler* handler = MakeHandler(server.url());
        eng::Log::Exception(c.condition, "  at somewhere()\n");
        FinishReport(*handler);
        if (c.posted) {
            ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));
            const Fields fields = ParseForm(HttpListener::BodyOf(server.Received(0)));
            EXPECT_EQ(FieldOf(fields, "error_type"), c.errorType);
            EXPECT_EQ(FieldOf(fields, "msg"), c.msg);
        } else {
            EXPECT_EQ(handler->pendingReport(), nullptr);
            // Real time has to pass here, since a stray post would reach the listener's socket
            // independently of the virtual clock.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(server.requestCount(), 0);
        }
        const auto dialogs = Dialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(DetailsText(*dialogs[0]), "Error: " + c.shownName);
        // Each round needs a fresh handler, as one handler posts just its first error. Destroying
        // at once, not at the end of a frame, keeps the old dialog out of the next count and the
        // old handler from hearing the next error.
        eng::Object::DestroyImmediate(&dialogs[0]->gameObject());
        eng::Object::DestroyImmediate(&handler->gameObject());
    }
}

TEST_F(CrashReportTest, AnInjectedErrorRaisedByTheDebugPanelShowsTheDialogAndPostsNothing) {
    HttpListener server;
    CrashHandler* handler = MakeHandler(server.url(), true);
    ASSERT_TRUE(handler->messageReportMenu);
    // The panel's call runs from an object's update, so the error arises in the middle of a frame,
    // as it would from a pressed button, and not in the test body. Exactly one exception line is
    // expected from it.
    auto* thrower = eng::GameObject::Create("Button")->AddComponent<testsupport::RunInUpdate>();
    DebugMessageReportMenuController* panel = handler->messageReportMenu.get();
    thrower->action = [panel] { panel->InjectException(); };
    runtime_.RunFrames(2);
    FinishReport(*handler);
    ASSERT_EQ(log_.Count(LogSeverity::Exception, "game::InjectedException"), 1);
    EXPECT_EQ(handler->pendingReport(), nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.requestCount(), 0);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(DetailsText(*Dialogs()[0]), "Error: game::InjectedException");
}

// Two separate reasons must each stop the post: the flag with a working endpoint, and an empty
// endpoint with the flag off. In both cases pendingReport stays null and the dialog still appears.
TEST_F(CrashReportTest, NothingIsPostedWithoutExternalLinksOrAnEndpointButTheDialogShows) {
    struct Case {
        const char* name;
        bool noExternalLinks;
        bool endpoint;
    };
    for (const Case& c : {Case{"NoExternalLinks", true, true}, Case{"no endpoint", false, false}}) {
        SCOPED_TRACE(c.name);
        HttpListener server;
        noExternalLinks_ = c.noExternalLinks;
        CrashHandler* handler = MakeHandler(c.endpoint ? server.url() : std::string());
        eng::Log::Exception("game::FractionException: 1/0", "  at here()\n");
        runtime_.RunFrames(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(handler->pendingReport(), nullptr);
        EXPECT_EQ(server.requestCount(), 0);
        const auto dialogs = Dialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        eng::Object::DestroyImmediate(&dialogs[0]->gameObject());
        eng::Object::DestroyImmediate(&handler->gameObject());
    }
}

TEST_F(CrashReportTest, TheFieldsArriveExactlyAndInOrder) {
    HttpListener server;
    CrashHandler* handler = MakeHandler(server.url());
    const std::string scene = eng::SceneManager::GetActiveScene()->name();
    // The form leaves the scene field out when the name is empty, so the expected list below holds
    // only for a named scene.
    ASSERT_FALSE(scene.empty());
    eng::Log::Exception("game::FractionException: 1/0", "  at one()\n  at two()\n");
    FinishReport(*handler);
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));
    const auto built = CrashHandler::GetBuildDateTime();
    // Comparing whole vectors checks names, values and order together, so an extra, missing or
    // moved field fails. The line breaks in the trace must survive encoding too.
    const Fields expected = {
        {"report_type", "UncaughtException"},
        {"os", eng::DevicePlatforms::Name()},
        {"bld_tstmp", CrashHandler::FormatBuildDate(built)},
        {"bld_tstmpl", CrashHandler::FormatBuildDateTime(built)},
        {"scene", scene},
        {"error_type", "game::FractionException"},
        {"msg", "game::FractionException: 1/0"},
        {"stackTrace", "  at one()\n  at two()\n"},
    };
    EXPECT_EQ(ParseForm(HttpListener::BodyOf(server.Received(0))), expected);
    EXPECT_NE(eng::DevicePlatforms::Name(), std::string("Android"));
}

TEST_F(CrashReportTest, ThePlayersFoldersAndLoginNameAreScrubbedFromWhatIsSent) {
    const char* oldHome = std::getenv("HOME");
    const char* oldUser = std::getenv("USER");
    // The values are copied because setenv may invalidate the pointers getenv returned; afterwards
    // the pointers serve only to tell whether each variable was set.
    const std::string savedHome = oldHome ? oldHome : "";
    const std::string savedUser = oldUser ? oldUser : "";
    ::setenv("HOME", "/home/kidtester", 1);
    ::setenv("USER", "kidtester", 1);
    // Trailing slashes are dropped so that the text below has exactly one slash between the folder
    // and save.xml, which is what the expected "<data>/save.xml" needs.
    std::string data = eng::PersistentData::Path().string();
    while (data.size() > 1 && data.back() == '/')
        data.pop_back();

    HttpListener server;
    CrashHandler* handler = MakeHandler(server.url());
    const std::string condition =
        "game::SaveError: " + data + "/save.xml unreadable for kidtester in /home/kidtester/x";
    // The expected trace keeps just the file name of each module: both folder paths go, the one
    // under the home folder and the one under /usr/lib, while symbols, offsets and addresses stay.
    const std::string trace =
        "  at /home/kidtester/icefall/build/icefall(game::Load()+0x1f) [0x55]\n"
        "  at /usr/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x8a) [0x7f]\n";
    eng::Log::Exception(condition, trace);
    FinishReport(*handler);
    // The environment is restored before the first assertion that can leave the test, so a failure
    // here does not hand the made-up user to later tests.
    if (oldHome) {
        ::setenv("HOME", savedHome.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    if (oldUser) {
        ::setenv("USER", savedUser.c_str(), 1);
    } else {
        ::unsetenv("USER");
    }

    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));
    const std::string body = HttpListener::BodyOf(server.Received(0));
    const Fields fields = ParseForm(body);
    EXPECT_EQ(FieldOf(fields, "error_type"), "game::SaveError");
    EXPECT_EQ(FieldOf(fields, "msg"), "game::SaveError: <data>/save.xml unreadable for <user> in ~/x");
    EXPECT_EQ(FieldOf(fields, "stackTrace"),
              "  at icefall(game::Load()+0x1f) [0x55]\n  at libc.so.6(__libc_start_main+0x8a) [0x7f]\n");
    // Searches the whole decoded body, so the login name may not turn up in a field that the
    // checks above leave out.
    EXPECT_EQ(Decode(body).find("kidtester"), std::string::npos) << body;
}

TEST_F(CrashReportTest, AFailedPostIsDroppedWithNothingShownRetriedOrWritten) {
    struct Case {
        const char* name;
        std::string status;  // "" holds the answer; "refused" listens nowhere
    };
    const std::filesystem::path data = eng::PersistentData::Path();
    auto filesIn = [](const std::filesystem::path& folder) {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            files.push_back(entry.path().string());
        return files;
    };
    const auto filesBefore = filesIn(data);
    for (const Case& c :
         {Case{"refused", "refused"}, Case{"500", "500 Internal Server Error"}, Case{"no answer", ""}}) {
        SCOPED_TRACE(c.name);
        const bool refused = c.status == "refused";
        // The listener runs in the refused case too, but the handler is given another address, so
        // its count must stay 0. For the empty status the "200 OK" is not sent, because
        // NeverAnswer follows.
        HttpListener server(refused || c.status.empty() ? "200 OK" : c.status);
        if (c.status.empty()) server.NeverAnswer();
        CrashHandler* handler = MakeHandler(refused ? RefusingUrl() : server.url());
        // Clearing per round makes the counts below exact: one exception, the one logged next, and
        // no error line for the failed post.
        log_.Clear();
        eng::Log::Exception("game::FractionException: 1/0", "  at here()\n");
        if (!refused) {
            ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));
        }
        // A held answer would keep FinishReport going through its full 500 rounds, so that case
        // skips it and goes on with the report still pending.
        if (c.status != "") FinishReport(*handler);
        // Thirty frames and 50 ms of real time give a retry the chance to show up as a second
        // request.
        runtime_.RunFrames(30);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(server.requestCount(), refused ? 0 : 1);
        EXPECT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(log_.Count(LogSeverity::Error), 0);
        EXPECT_EQ(log_.Count(LogSeverity::Exception), 1);
        for (auto* dialog : Dialogs())
            eng::Object::DestroyImmediate(&dialog->gameObject());
        // In the unanswered case the request is still open, so it is ended before its handler is
        // destroyed.
        if (handler->pendingReport()) handler->pendingReport()->Abort();
        eng::Object::DestroyImmediate(&handler->gameObject());
    }
    EXPECT_EQ(filesIn(data), filesBefore);
}

// Follows the path from the dialog's close button to the wait at exit. An answer after 0.5 s fits
// into kExitWait, so WaitForAll returns true; with no answer it must give up and return false in
// under 2.5 s.
TEST_F(CrashReportTest, QuittingFromTheDialogLetsAReportInFlightFinishOrGivesUpOnIt) {
    struct Case {
        const char* name;
        bool answers;  // within a second, or never
    };
    for (const Case& c : {Case{"answered in 0.5 s", true}, Case{"never answered", false}}) {
        SCOPED_TRACE(c.name);
        HttpListener server;
        if (c.answers) {
            server.AnswerAfter(std::chrono::milliseconds(500));
        } else {
            server.NeverAnswer();
        }
        CrashHandler* handler = MakeHandler(server.url());
        eng::Log::Exception("game::FractionException: 1/0", "  at here()\n");
        // No frame has run since the error was logged, so the dialog must be created within the
        // logging call itself.
        ASSERT_EQ(Dialogs().size(), 1u);
        Dialogs()[0]->OnCloseApp();
        runtime_.RunFrame();
        ASSERT_TRUE(eng::Application::isQuitRequested());
        // What the program does on its way out.
        const auto start = std::chrono::steady_clock::now();
        const bool finished = eng::WebRequest::WaitForAll(eng::WebRequest::kExitWait);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(finished, c.answers);
        EXPECT_LT(waited, std::chrono::milliseconds(2500));
        ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(1)));
        EXPECT_EQ(FieldOf(ParseForm(HttpListener::BodyOf(server.Received(0))), "stackTrace"),
                  "  at here()\n");
        // The request that is never answered has to be aborted first, or the wait on the next line
        // would have nothing to end it but its 5 s limit.
        if (!c.answers) handler->pendingReport()->Abort();
        eng::WebRequest::WaitForAll(std::chrono::seconds(5));
        for (auto* dialog : Dialogs())
            eng::Object::DestroyImmediate(&dialog->gameObject());
        eng::Object::DestroyImmediate(&handler->gameObject());
        // The quit request is static and would carry over, letting the next round's
        // isQuitRequested check pass without the button having done anything.
        eng::Application::ResetQuit();
    }
}

TEST_F(CrashReportTest, TheDialogShowsTheFirst500CharactersOfTheTraceAndItsButtonsWork) {
    CrashHandler* handler = MakeHandler(std::string());
    (void)handler;
    // The trace has 900 characters and the dialog must show 500 of them, so the cut is visible in
    // the length alone.
    eng::Log::Exception("game::FractionException: 1/0", std::string(900, 't'));
    ASSERT_EQ(Dialogs().size(), 1u);
    CrashReportDialogController& dialog = *Dialogs()[0];
    EXPECT_EQ(dialog.StackTraceText->text, std::string(500, 't'));

    std::vector<std::string> opened;
    auto previous = eng::Application::SetUrlOpener(std::make_unique<RecordingOpener>(opened));
    // The report endpoint stays empty and just the support page is set, so the blocked opening is
    // due to the gate and not to a missing address.
    eng::Endpoints::SetForTests(std::string(), std::string("https://support.example/help"));
    dialog.OnMoreInfo();
    runtime_.RunFrame();
    eng::Application::SetUrlOpener(std::move(previous));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log_.Contains(SUPPORT_PAGE_NEEDS_GATE));
    // Asking for more information must leave the dialog open and the program running; only the
    // close button below requests the quit.
    EXPECT_EQ(Dialogs().size(), 1u);
    EXPECT_FALSE(eng::Application::isQuitRequested());

    dialog.OnCloseApp();
    EXPECT_TRUE(eng::Application::isQuitRequested());
}

TEST_F(CrashReportTest, ADialogWithoutItsTextsOrAMissingTemplateNeverBreaksTheReporter) {
    assets_.Write("templates/test/Bare.json",
                  R"({ "name": "Bare", "components": [ { "type": "CrashReportDialogController" } ] })");
    CrashHandler* handler = MakeHandler(std::string());
    // The template can still be changed after MakeHandler, because the dialog is built when an
    // error arrives and not when the handler starts.
    handler->CrashReportDialogPrefab = {"test/Bare"};
    eng::Log::Exception("game::FractionException: 1/0", "  at here()\n");
    ASSERT_EQ(Dialogs().size(), 1u);

    CrashHandler* second = MakeHandler(std::string());
    // The first handler is still listening but has already shown its dialog, so the one error line
    // naming test/Gone comes from the second. The failure must be logged, not thrown into the code
    // that reported the error.
    second->CrashReportDialogPrefab = {"test/Gone"};
    EXPECT_NO_THROW(eng::Log::Exception("std::runtime_error: boom", "  at here()\n"));
    EXPECT_EQ(log_.Count(LogSeverity::Error, "test/Gone"), 1);
}

TEST_F(CrashReportTest, DebugTestModeWarnsAndListsEveryLineOnThePanel) {
    CrashHandler* handler = MakeHandler(std::string(), true);
    EXPECT_EQ(log_.Count(LogSeverity::Error, CrashHandler::DEBUG_TEST_MODE_LEFT_ON), 1);
    ASSERT_TRUE(handler->messageReportMenu);
    // A reference to the live field, so the later text() calls see the lines added meanwhile. The
    // first check also shows that the warning about test mode is not listed on the panel.
    const eng::InputField& field = *handler->messageReportMenu->messagesReport;
    const std::string header = "Build Number: " + eng::BuildVersion::Full() + "\n\n";
    EXPECT_EQ(field.text(), header);
    eng::Log::Debug("hello");
    eng::Log::Exception("std::runtime_error: boom", "  at here()\n");
    // Both entries fit one pattern: text, line break, trace, line break. "hello" has no trace,
    // which leaves its two breaks side by side.
    EXPECT_EQ(field.text(), header + "hello\n\n" + "std::runtime_error: boom\n  at here()\n\n");
    // The panel sits in the scene that survives scene loads, so it can go on listing after a
    // change of level.
    EXPECT_EQ(handler->messageReportMenu->gameObject().scene()->name(), "DontDestroyOnLoad");
}

TEST_F(CrashReportTest, ADestroyedHandlerHearsNoMore) {
    CrashHandler* handler = MakeHandler(std::string());
    // Destroying the handler must end its subscription; otherwise the next log call would reach an
    // object that no longer exists.
    eng::Object::DestroyImmediate(&handler->gameObject());
    eng::Log::Exception("std::runtime_error: boom", "  at here()\n");
    EXPECT_TRUE(Dialogs().empty());
}

TEST(CrashReportFormTest, TheBodyStaysWithin16KBCutAtAFrame) {
    // 2000 frames of 44 to 47 characters make 92,890 before encoding, far over the limit, so the
    // trace has to be cut.
    std::string trace;
    for (int i = 0; i < 2000; ++i)
        trace += "  at game::Frame" + std::to_string(i) + "(int, float)+0x1f [0x5581]\n";
    const CrashHandler::Privacy none;
    const auto form = CrashHandler::BuildReportForm("E: x", trace, "Level1", none);
    ASSERT_TRUE(form);
    // The limit applies to the encoded body, where one character such as '[' can take three bytes,
    // so checking the raw trace length would not be enough.
    EXPECT_LE(form->Encode().size(), CrashHandler::MAX_REPORT_BYTES);
    const std::string& sent = form->fields().back().second;
    EXPECT_EQ(form->fields().back().first, "stackTrace");
    // The lower bound catches a cut that throws away too much. The next two checks require an
    // unchanged beginning of the trace that ends with a line break, so no frame is sent in part.
    EXPECT_GT(sent.size(), 4000u);
    EXPECT_EQ(trace.compare(0, sent.size(), sent), 0);
    EXPECT_EQ(sent.back(), '\n');

    // A type name with no colon after it is the whole text: it is cut to fit as well.
    const auto huge = CrashHandler::BuildReportForm(std::string(20000, 'y'), trace, "", none);
    ASSERT_TRUE(huge);
    EXPECT_LE(huge->Encode().size(), CrashHandler::MAX_REPORT_BYTES);
    // Of the eight fields in the full form, scene is left out for its empty name and stackTrace
    // for lack of room, which leaves 6.
    EXPECT_EQ(NamesOf(huge->fields()).size(), 6u);  // no scene, no room left for a frame
}

TEST(CrashReportFormTest, TheBuildDateComesFromTheVersion) {
    struct Case {
        int build, revision;
        const char* date;
        const char* dateTime;
    };
    // Build counts days from 2000-01-01 and revision counts steps of two seconds. Build 59 is
    // February 29 of a leap year; revision 30600 is 61200 s, or 17:00, shown as 5. The clock has
    // twelve hours without zero padding or a half-day mark, so revisions 0 and 21600, midnight and
    // noon, both read 12-0-0.
    const std::vector<Case> cases = {
        {0, 0, "2000-01-01", "2000-01-01:12-0-0"},         {0, 1800, "2000-01-01", "2000-01-01:1-0-0"},
        {1, 30600, "2000-01-02", "2000-01-02:5-0-0"},      {59, 1, "2000-02-29", "2000-02-29:12-0-2"},
        {366, 43199, "2001-01-01", "2001-01-01:11-59-58"}, {9855, 21600, "2026-12-25", "2026-12-25:12-0-0"},
    };
    for (const Case& c : cases) {
        const auto at = CrashHandler::BuildDateTimeOf(c.build, c.revision);
        EXPECT_EQ(CrashHandler::FormatBuildDate(at), c.date) << c.build << "." << c.revision;
        EXPECT_EQ(CrashHandler::FormatBuildDateTime(at), c.dateTime) << c.build << "." << c.revision;
    }
    EXPECT_EQ(CrashHandler::GetBuildNumber(), eng::BuildVersion::build());
    EXPECT_EQ(CrashHandler::GetFullBuildNumber(), eng::BuildVersion::Full());
}

TEST(CrashReportFormTest, ScrubbingKeepsNamesThatOnlyLookAlike) {
    CrashHandler::Privacy privacy;
    privacy.home = "/home/al";
    privacy.user = "al";
    // The home folder matches only as a complete path part and the login only as a complete word,
    // so alice, also and alter stay. The result "~/x" also shows that the home path is replaced as
    // a whole, not as "/home/<user>/x".
    EXPECT_EQ(CrashHandler::Scrub("/home/al/x /home/alice/y al, also alter", privacy),
              "~/x /home/alice/y <user>, also alter");
}

}  // namespace
}  // namespace game
