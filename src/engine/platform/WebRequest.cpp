#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace eng {

namespace {

// curl_global_init is not thread-safe: done once, before the first worker starts.
void InitCurlOnce() {
    static const bool once = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)once;
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<std::string*>(user);
    // Answers are small (the crash endpoint's acknowledgement); cap what is kept at 1 MB.
    const size_t n = size * count;
    if (out->size() < (1u << 20)) out->append(data, std::min(n, (size_t{1} << 20) - out->size()));
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;  // non-zero aborts
}

// The posts in flight, for the wait at the end of the program. Never destroyed: a worker
// still running while the program ends must not find it gone.
struct InFlight {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
};

InFlight& TheInFlight() {
    static InFlight* inFlight = new InFlight;
    return *inFlight;
}

void Started() {
    auto& f = TheInFlight();
    std::lock_guard lock(f.mutex);
    ++f.count;
}

void Finished() noexcept {
    auto& f = TheInFlight();
    {
        std::lock_guard lock(f.mutex);
        --f.count;
    }
    f.changed.notify_all();
}

void Perform(const std::string& url, const std::string& body, const WebRequest::Options& options,
             std::atomic<bool>& abort, std::string& error, long& code, std::string& text) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "Cannot start a web request";
        return;
    }
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // threads and signals do not mix
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &text);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
        error = url + ": " + (message[0] ? message : curl_easy_strerror(result));
    } else if (code < 200 || code > 299) {
        error = url + ": the server answered " + std::to_string(code);
    }
}

}  // namespace

int WebRequest::inFlight() {
    auto& f = TheInFlight();
    std::lock_guard lock(f.mutex);
    return f.count;
}

bool WebRequest::WaitForAll(std::chrono::milliseconds limit) {
    auto& f = TheInFlight();
    std::unique_lock lock(f.mutex);
    return f.changed.wait_for(lock, limit, [&f] { return f.count == 0; });
}

void WebRequest::WaitForAllBeforeExit(int status, std::chrono::milliseconds limit) {
    if (WaitForAll(limit)) return;
    std::fflush(nullptr);
    std::_Exit(status);
}

// The worker: owns the request (shared with the caller), the body and the options, so it
// touches nothing the program frees while it runs. It never throws.
void RunWebRequest(std::shared_ptr<WebRequest> request, std::string body, WebRequest::Options options) {
    std::string error;
    long code = 0;
    std::string text;
    try {
        Perform(request->url_, body, options, request->abort_, error, code, text);
    } catch (...) {
        // Out of memory building the error or the answer.
        error = "The web request failed";
    }
    {
        std::lock_guard lock(request->mutex_);
        request->error_ = std::move(error);
        request->responseCode_ = code;
        request->text_ = std::move(text);
    }
    request->done_.store(true, std::memory_order_release);
    // Let go of everything before saying so: once the count reaches 0 the program may end.
    request.reset();
    std::string().swap(body);
    Finished();
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    return Post(std::move(url), form, Options{});
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form, Options options) {
    InitCurlOnce();
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
    // The worker shares the request: dropping the handle early neither waits nor dangles;
    // the worker ends within the time limit (or at once when aborted).
    std::string body = form.Encode();
    Started();
    try {
        std::thread(RunWebRequest, request, std::move(body), options).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the post fails like any other, it does not throw at the caller
        // (the crash reporter posts from inside the log).
        {
            std::lock_guard lock(request->mutex_);
            request->error_ = request->url_ + ": cannot start a web request";
        }
        request->done_.store(true, std::memory_order_release);
        Finished();
    }
    return request;
}

WebRequest::~WebRequest() = default;

std::string WebRequest::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

long WebRequest::responseCode() const {
    std::lock_guard lock(mutex_);
    return responseCode_;
}

std::string WebRequest::text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

}  // namespace eng
