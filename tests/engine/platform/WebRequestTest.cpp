#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/platform/WebForm.h"
#include "engine/platform/WebRequest.h"

namespace {

using eng::WebForm;
using eng::WebRequest;

// A one-shot HTTP server on 127.0.0.1 on a free port. It answers one request once the test
// lets it (`Release`), and gives up by itself after a few seconds.
class OneShotServer {
  public:
    explicit OneShotServer(std::string status = "200 OK") : status_(std::move(status)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~OneShotServer() {
        Release();
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/crash"; }
    void Release() { released_ = true; }
    bool HasRequest() const { return hasRequest_; }
    // The raw request as received (waits for the server to finish, at most 10 s).
    std::string Received() {
        if (received_.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return "(nothing)";
        return received_.get();
    }

  private:
    void Serve() {
        std::string request;
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 5000) == 1) {
            const int conn = ::accept(listener_, nullptr, nullptr);
            request = ReadRequest(conn);
            hasRequest_ = true;
            for (int i = 0; i < 500 && !released_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::string answer =
                "HTTP/1.1 " + status_ + "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            (void)::write(conn, answer.data(), answer.size());
            ::close(conn);
        }
        promise_.set_value(request);
    }
    static std::string ReadRequest(int conn) {
        std::string data;
        char buffer[4096];
        for (;;) {
            pollfd p{conn, POLLIN, 0};
            if (::poll(&p, 1, 5000) != 1) break;
            const ssize_t n = ::read(conn, buffer, sizeof buffer);
            if (n <= 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
            const auto headerEnd = data.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            const auto at = data.find("Content-Length: ");
            const std::size_t length = at == std::string::npos ? 0 : std::stoul(data.substr(at + 16));
            if (data.size() >= headerEnd + 4 + length) break;
        }
        return data;
    }

    std::string status_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> released_{false};
    std::atomic<bool> hasRequest_{false};
    std::promise<std::string> promise_;
    std::future<std::string> received_ = promise_.get_future();
    std::thread thread_;
};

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
    OneShotServer server;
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
    OneShotServer server("500 Internal Server Error");
    server.Release();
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
    OneShotServer server;  // not released: it would hold its answer 5 s
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    auto request = WebRequest::Post(server.url(), WebForm{});
    runtime.RunFrames(2);
    // Once the server holds the request, the answer is 5 s away.
    for (int i = 0; i < 500 && !server.HasRequest(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(server.HasRequest());
    request->Abort();
    ASSERT_TRUE(RunUntilDone(runtime, *request));
    EXPECT_NE(request->error(), "");
    EXPECT_EQ(request->text(), "");
}

}  // namespace
