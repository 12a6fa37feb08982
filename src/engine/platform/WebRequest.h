#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/WebForm.h"

namespace eng {

// A web form post that runs on its own thread so the frame never waits for the network.
// The main thread polls isDone() (a routine waits frame by frame). Only http and https are
// spoken, redirects are not followed, and every request ends within its time limit.
class WebRequest {
  public:
    struct Options {
        long connectTimeoutSeconds = 10;
        long timeoutSeconds = 30;  // the whole request
    };

    // Starts the post at once and returns without waiting.
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form, Options options);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // Valid once done. "" when the server answered with a 2xx status.
    std::string error() const;
    long responseCode() const;
    std::string text() const;
    // Ends the request early (as an error); harmless when it is done.
    void Abort() { abort_.store(true); }

    // Posts started and not yet done, in the whole program.
    static int inFlight();
    // For the end of the program: waits, up to `limit` of real time, until no post is in
    // flight. True when none is left; false when some still run, and then the program should
    // end at once (std::_Exit after flushing its output) rather than tear down the libraries
    // those workers still use. The workers own everything they touch, so nothing they use is
    // freed under them while the program ends.
    static bool WaitForAll(std::chrono::milliseconds limit);
    // The program's last step before it returns from main: WaitForAll, and when posts are
    // still running after `limit`, output is flushed and the process ends here with `status`
    // (std::_Exit: no static destructors run under the workers). Returns when none is left.
    static void WaitForAllBeforeExit(int status, std::chrono::milliseconds limit);
    // How long the game lets a crash report finish once the player has quit: real time.
    static constexpr std::chrono::milliseconds kExitWait{2000};

  private:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}
    std::string url_;
    std::atomic<bool> done_{false};
    std::atomic<bool> abort_{false};
    mutable std::mutex mutex_;
    std::string error_;
    long responseCode_ = 0;
    std::string text_;
    friend void RunWebRequest(std::shared_ptr<WebRequest>, std::string, Options);
};

}  // namespace eng
