#pragma once

// A small HTTP server for tests, on 127.0.0.1 and a free port, so nothing a test posts ever
// leaves the machine. It takes requests one after the other, keeps each one as received and
// counts them, and answers with a chosen status, after a delay, once the test releases it, or
// not at all.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

class HttpListener {
  public:
    explicit HttpListener(std::string status = "200 OK") : status_(std::move(status)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) throw std::runtime_error("HttpListener: no socket");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            ::close(listener_);
            throw std::runtime_error("HttpListener: cannot listen on 127.0.0.1");
        }
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~HttpListener() {
        stop_ = true;
        thread_.join();
        for (const int conn : held_)
            ::close(conn);
        ::close(listener_);
    }
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    int port() const { return port_; }
    std::string url(std::string_view path = "/crash") const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

    // How the requests that arrive from now on are answered. The status line's text after
    // "HTTP/1.1 ", e.g. "500 Internal Server Error".
    void AnswerWith(std::string status) {
        std::lock_guard lock(mutex_);
        status_ = std::move(status);
    }
    // Waits this long after a request before answering it.
    void AnswerAfter(std::chrono::milliseconds delay) { delayMs_ = static_cast<int>(delay.count()); }
    // Holds each answer until Release (at most kHoldLimit, so a broken test still ends).
    void HoldAnswers() { released_ = false; }
    void Release() { released_ = true; }
    // Reads requests and never answers: the connection stays open, silent, until the
    // listener goes.
    void NeverAnswer() { answering_ = false; }

    static constexpr std::chrono::seconds kHoldLimit{10};

    // Complete requests received so far.
    int requestCount() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(requests_.size());
    }
    // True once `count` requests have arrived, false when `limit` passes first.
    bool WaitForRequests(int count, std::chrono::milliseconds limit) const {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] { return static_cast<int>(requests_.size()) >= count; });
    }
    // Each request as received: request line, headers, blank line, body.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The index-th request, waiting up to 10 s for it; "(nothing)" when none came.
    std::string Received(int index = 0) const {
        if (!WaitForRequests(index + 1, std::chrono::seconds(10))) return "(nothing)";
        std::lock_guard lock(mutex_);
        return requests_[static_cast<std::size_t>(index)];
    }
    // What follows the headers.
    static std::string BodyOf(const std::string& request) {
        const auto end = request.find("\r\n\r\n");
        return end == std::string::npos ? std::string() : request.substr(end + 4);
    }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) != 1) continue;
            const int conn = ::accept(listener_, nullptr, nullptr);
            if (conn < 0) continue;
            std::string request = ReadRequest(conn);
            if (request.empty()) {
                ::close(conn);
                continue;
            }
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(std::move(request));
            }
            arrived_.notify_all();
            if (!answering_) {
                held_.push_back(conn);
                continue;
            }
            const auto start = std::chrono::steady_clock::now();
            const auto waited = [&] { return std::chrono::steady_clock::now() - start; };
            while (!stop_ && (waited() < std::chrono::milliseconds(delayMs_.load()) ||
                              (!released_ && waited() < kHoldLimit)))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::string status;
            {
                std::lock_guard lock(mutex_);
                status = status_;
            }
            const std::string answer =
                "HTTP/1.1 " + status + "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            (void)::send(conn, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(conn);
        }
    }

    // The value of a header (name in lower case), "" when absent.
    static std::string Header(const std::string& head, std::string_view name) {
        std::string lower(head);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::string key = "\r\n" + std::string(name) + ":";
        const auto at = lower.find(key);
        if (at == std::string::npos) return {};
        auto from = at + key.size();
        while (from < head.size() && head[from] == ' ')
            ++from;
        return head.substr(from, head.find("\r\n", from) - from);
    }

    std::string ReadRequest(int conn) const {
        std::string data;
        char buffer[4096];
        bool continued = false;
        for (;;) {
            pollfd p{conn, POLLIN, 0};
            if (::poll(&p, 1, 5000) != 1 || stop_) break;
            const ssize_t n = ::read(conn, buffer, sizeof buffer);
            if (n <= 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
            const auto headerEnd = data.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            const std::string head = data.substr(0, headerEnd + 2);
            // curl asks before sending a large body; answer at once rather than make it wait.
            if (!continued && Header(head, "expect") == "100-continue") {
                continued = true;
                static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                (void)::send(conn, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
            }
            const std::string length = Header(head, "content-length");
            const std::size_t size = length.empty() ? 0 : std::stoul(length);
            if (data.size() >= headerEnd + 4 + size) break;
        }
        return data;
    }

    std::string status_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{true};
    std::atomic<bool> answering_{true};
    std::atomic<int> delayMs_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<std::string> requests_;
    std::vector<int> held_;  // connections never answered; the server thread's alone
    std::thread thread_;
};

}  // namespace testsupport
