#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/platform/WebForm.h"
#include "engine/platform/WebRequest.h"
#include "support/HttpListener.h"

namespace {

using eng::WebForm;
using eng::WebRequest;
using testsupport::HttpListener;
using Clock = std::chrono::steady_clock;

// Runs frames until the request is done, at most about 10 s.
bool RunUntilDone(eng::Runtime& runtime, const WebRequest& request) {
    for (int i = 0; i < 1000 && !request.isDone(); ++i) {
        runtime.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return request.isDone();
}

TEST(WebFormTest, FieldsAreEncodedInOrder) {
    WebForm form;
    form.AddField("report_type", "UncaughtException");
    form.AddField("msg", "FractionException: 1/0 & more = bad?");
    form.AddField("stackTrace", "at Foo()\nat Bar() é");
    form.AddField("empty", "");
    EXPECT_EQ(form.Encode(),
              "report_type=UncaughtException&msg=FractionException%3A+1%2F0+%26+more+%3D+bad%3F"
              "&stackTrace=at+Foo%28%29%0Aat+Bar%28%29+%C3%A9&empty=");
}

TEST(WebRequestTest, APostReachesALocalServerWithItsFieldsIntactWithoutBlockingTheFrame) {
    HttpListener server;
    server.HoldAnswers();
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    WebForm form;
    form.AddField("report_type", "UncaughtException");
    form.AddField("os", "Android");
    form.AddField("msg", "NullReference: a & b = c");
    auto request = WebRequest::Post(server.url(), form);
    // The server holds its answer until released: the post must have returned already.
    EXPECT_FALSE(request->isDone());
    runtime.RunFrames(3);
    EXPECT_FALSE(request->isDone());
    server.Release();
    ASSERT_TRUE(RunUntilDone(runtime, *request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "ok");

    const std::string received = server.Received();
    EXPECT_TRUE(received.starts_with("POST /crash HTTP/1.1\r\n")) << received;
    EXPECT_NE(received.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos)
        << received;
    EXPECT_TRUE(received.ends_with(
        "\r\n\r\nreport_type=UncaughtException&os=Android&msg=NullReference%3A+a+%26+b+%3D+c"))
        << received;
}

TEST(WebRequestTest, ARefusedConnectionIsAnErrorNotAHang) {
    // A port that was free a moment ago and has no listener now.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    auto request = WebRequest::Post("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/crash",
                                    WebForm{}, {2, 5});
    ASSERT_TRUE(RunUntilDone(runtime, *request));
    EXPECT_NE(request->error(), "");
    EXPECT_NE(request->error().find("127.0.0.1"), std::string::npos) << request->error();
    EXPECT_EQ(request->responseCode(), 0);
}

TEST(WebRequestTest, AServerErrorStatusIsAnError) {
    HttpListener server("500 Internal Server Error");
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    auto request = WebRequest::Post(server.url(), WebForm{});
    ASSERT_TRUE(RunUntilDone(runtime, *request));
    EXPECT_EQ(request->responseCode(), 500);
    EXPECT_NE(request->error().find("500"), std::string::npos);
}

TEST(WebRequestTest, OnlyWebAddressesAreSpoken) {
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        auto request = WebRequest::Post(url, WebForm{}, {2, 5});
        ASSERT_TRUE(RunUntilDone(runtime, *request));
        EXPECT_NE(request->error(), "") << url;
        EXPECT_EQ(request->text(), "") << url;
    }
}

TEST(WebRequestTest, AnAbortedRequestEndsPromptlyAsAnError) {
    HttpListener server;
    server.HoldAnswers();  // not released: it would hold its answer 10 s
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    auto request = WebRequest::Post(server.url(), WebForm{});
    runtime.RunFrames(2);
    // Once the server holds the request, the answer is 10 s away.
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(5)));
    request->Abort();
    ASSERT_TRUE(RunUntilDone(runtime, *request));
    EXPECT_NE(request->error(), "");
    EXPECT_EQ(request->text(), "");
}

TEST(HttpListenerTest, CountsRequestsAndAnswersEachWithTheStatusSetForIt) {
    HttpListener server;
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    struct Row {
        const char* status;
        long code;
    };
    const Row rows[] = {{"200 OK", 200}, {"500 Internal Server Error", 500}, {"204 No Content", 204}};
    int sent = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        server.AnswerWith(row.status);
        WebForm form;
        form.AddField("n", std::to_string(sent));
        auto request = WebRequest::Post(server.url("/r"), form);
        ASSERT_TRUE(RunUntilDone(runtime, *request));
        EXPECT_EQ(request->responseCode(), row.code);
        ++sent;
        EXPECT_EQ(server.requestCount(), sent);
        EXPECT_EQ(HttpListener::BodyOf(server.Received(sent - 1)), "n=" + std::to_string(sent - 1));
    }
}

// A body of about 16 KB, the largest crash report: big enough for curl to ask
// "Expect: 100-continue" first.
WebForm LargeForm() {
    WebForm form;
    form.AddField("report_type", "UncaughtException");
    form.AddField("stackTrace", std::string(16000, 'x'));
    return form;
}

TEST(WebRequestTest, WaitingForPostsInFlightGivesUpAtTheLimitOnAServerHoldingItsAnswer) {
    HttpListener server;
    server.HoldAnswers();
    auto request = WebRequest::Post(server.url(), LargeForm());
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(5)));
    EXPECT_GE(WebRequest::inFlight(), 1);

    const auto started = Clock::now();
    EXPECT_FALSE(WebRequest::WaitForAll(std::chrono::milliseconds(300)));
    // It gave up long before the server's answer (held up to 10 s).
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(request->isDone());

    server.Release();
    EXPECT_TRUE(WebRequest::WaitForAll(std::chrono::seconds(10)));
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(WebRequest::inFlight(), 0);
    EXPECT_EQ(request->error(), "");
}

TEST(WebRequestTest, AServerAnsweringWithinASecondGetsTheWholeRequestBeforeTheWaitEnds) {
    HttpListener server;
    server.AnswerAfter(std::chrono::milliseconds(700));
    const WebForm form = LargeForm();
    // The handle is dropped at once, as the crash reporter does when the game quits: the post
    // still runs to its end.
    WebRequest::Post(server.url(), form).reset();
    EXPECT_TRUE(WebRequest::WaitForAll(WebRequest::kExitWait));
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(HttpListener::BodyOf(server.Received()), form.Encode());
}

// The end of the program itself, in a child process: quitting with a post in flight exits
// with the game's status, at once after the wait, without crashing; a post that finishes in
// time is let finish, and the program goes on to return normally.
TEST(WebRequestTest, TheProgramsLastStepExitsPromptlyWithAPostStillInFlight) {
#if defined(__SANITIZE_ADDRESS__)
#define ICEFALL_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ICEFALL_TEST_UNDER_ASAN 1
#endif
#endif
#ifdef ICEFALL_TEST_UNDER_ASAN
    // A child forked from this threaded test program under the sanitizer's allocator can
    // hang before its post goes out; the debug build runs this, the in-process wait tests
    // above run in both.
    GTEST_SKIP() << "fork of a threaded program is not reliable under AddressSanitizer";
#endif
    struct Row {
        const char* name;
        bool serverHolds;
        int expectedStatus;  // 0: ended by the wait itself; 7: the wait returned
        std::chrono::milliseconds wait;
    };
    // The answering row waits long enough for a slow machine (a sanitizer build under load)
    // to send the whole post: what it checks is that a post that finishes is let finish.
    const Row rows[] = {{"server holds its answer", true, 0, std::chrono::milliseconds(1000)},
                        {"server answers in 300 ms", false, 7, std::chrono::milliseconds(8000)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HttpListener server;
        if (row.serverHolds) server.HoldAnswers();
        server.AnswerAfter(std::chrono::milliseconds(300));
        const WebForm form = LargeForm();
        const auto started = Clock::now();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WebRequest::Post(server.url(), form);
            WebRequest::WaitForAllBeforeExit(0, row.wait);
            std::_Exit(7);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), row.expectedStatus);
        if (row.serverHolds) {
            // Not the server's 10 s hold: the wait's own limit ended the program. Whether the
            // post reached the server before that depends on the machine's speed.
            EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
        } else {
            ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(1)));
            EXPECT_EQ(HttpListener::BodyOf(server.Received()), form.Encode());
        }
    }
}

}  // namespace
