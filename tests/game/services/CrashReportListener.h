/*
 * Accepts HTTP requests on a loopback port from a background thread and keeps their bodies for the
 * test thread to read. The constructor opens the socket and learns its port before it starts the
 * thread, and the destructor stops the thread before it closes the socket. The two sides share an
 * atomic stop flag, an atomic counter and a list of bodies guarded by a mutex.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace crashtest {

// An HTTP listener on 127.0.0.1 for the crash reporter's tests. It counts the requests it
// receives and keeps their bodies; it answers each with `status`, or never when `status` is
// empty (the connection is held until the listener goes). It stops by itself after 20 s.
class CrashReportListener {
  public:
    explicit CrashReportListener(std::string status = "200 OK") : status_(std::move(status)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 in the zeroed address lets the system choose a free port, so listeners can run
        // side by side; getsockname then tells which one it was.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, since Serve uses the listening socket at once.
        thread_ = std::thread([this] { Serve(); });
    }
    ~CrashReportListener() {
        stop_ = true;
        // The join must come before the close, because the thread may still be polling the socket.
        thread_.join();
        ::close(listener_);
    }
    CrashReportListener(const CrashReportListener&) = delete;
    CrashReportListener& operator=(const CrashReportListener&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/crash"; }
    // A loopback address nobody listens on: the connection is refused.
    static std::string RefusingUrl() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(s);
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/crash";
    }

    int requestCount() const { return count_.load(); }
    std::vector<std::string> bodies() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }
    // Waits (real time) until `n` requests arrived, at most `seconds`.
    bool WaitForRequests(int n, double seconds = 10.0) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (count_.load() < n && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return count_.load() >= n;
    }

  private:
    void Serve() {
        std::vector<int> held;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop_ && std::chrono::steady_clock::now() < until) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms limit lets the loop notice stop_ soon, so the destructor does not hang
            // while no client connects.
            if (::poll(&p, 1, 20) != 1) continue;
            const int conn = ::accept(listener_, nullptr, nullptr);
            if (conn < 0) continue;
            const std::string body = ReadBody(conn);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                bodies_.push_back(body);
            }
            // Counted after the body is stored, so once WaitForRequests(n) returns true, bodies()
            // holds at least n entries.
            ++count_;
            if (status_.empty()) {
                // Keeping the connection open makes the client wait; closing it here would look
                // like a failed answer instead.
                held.push_back(conn);
                continue;
            }
            const std::string answer =
                "HTTP/1.1 " + status_ + "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            (void)::write(conn, answer.data(), answer.size());
            ::close(conn);
        }
        for (int conn : held)
            ::close(conn);
    }
    // Reads until the header and the announced length are in: with the blank line at 100 and a
    // length of 20, that takes 124 bytes. If the client closes or stays silent for 5 s, the raw
    // data so far is returned, header included.
    static std::string ReadBody(int conn) {
        std::string data;
        bool continued = false;
        char buffer[4096];
        for (;;) {
            pollfd p{conn, POLLIN, 0};
            if (::poll(&p, 1, 5000) != 1) break;
            const ssize_t n = ::read(conn, buffer, sizeof buffer);
            if (n <= 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
            const auto headerEnd = data.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            // A client that sends this header may hold its body back until told to go on. The
            // reply is sent once, and the comparison with headerEnd ignores the same words inside
            // a body.
            if (!continued && data.find("Expect: 100-continue") < headerEnd) {
                static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
                (void)::write(conn, kContinue, sizeof kContinue - 1);
                continued = true;
            }
            const auto at = data.find("Content-Length: ");
            // 16 is the length of "Content-Length: "; stoul stops at the line end. Without that
            // header the body counts as empty.
            const std::size_t length = at == std::string::npos ? 0 : std::stoul(data.substr(at + 16));
            if (data.size() >= headerEnd + 4 + length) return data.substr(headerEnd + 4, length);
        }
        return data;
    }

    std::string status_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> count_{0};
    // Mutable so that the const bodies() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> bodies_;
    std::thread thread_;
};

}  // namespace crashtest
