#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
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

}  // namespace

void RunWebRequest(std::shared_ptr<WebRequest> request, std::string body, WebRequest::Options options) {
    std::string error;
    long code = 0;
    std::string text;
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "Cannot start a web request";
    } else {
        char message[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, request->url_.c_str());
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
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request->abort_);
        const CURLcode result = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        if (result != CURLE_OK) {
            error = request->url_ + ": " + (message[0] ? message : curl_easy_strerror(result));
        } else if (code < 200 || code > 299) {
            error = request->url_ + ": the server answered " + std::to_string(code);
        }
        curl_easy_cleanup(curl);
    }
    {
        std::lock_guard lock(request->mutex_);
        request->error_ = std::move(error);
        request->responseCode_ = code;
        request->text_ = std::move(text);
    }
    request->done_.store(true, std::memory_order_release);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    return Post(std::move(url), form, Options{});
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form, Options options) {
    InitCurlOnce();
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
    // The worker shares the request: dropping the handle early neither waits nor dangles;
    // the worker ends within the time limit (or at once when aborted).
    std::thread(RunWebRequest, request, form.Encode(), options).detach();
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
