#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace eng {
namespace {

struct Registry {
    std::vector<std::pair<int, Log::Subscriber>> subscribers;
    int nextId = 1;
    bool echo = true;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

const char* ToString(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Debug:
            return "debug";
        case LogSeverity::Warning:
            return "warning";
        case LogSeverity::Error:
            return "error";
        case LogSeverity::Exception:
            return "exception";
    }
    return "unknown";
}

void Log::Debug(std::string_view message) {
    Write({LogSeverity::Debug, std::string(message), {}});
}
void Log::Warning(std::string_view message) {
    Write({LogSeverity::Warning, std::string(message), {}});
}
void Log::Error(std::string_view message) {
    Write({LogSeverity::Error, std::string(message), {}});
}
void Log::Exception(std::string_view message, std::string_view stackTrace) {
    Write({LogSeverity::Exception, std::string(message), std::string(stackTrace)});
}

void Log::Write(LogLine line) {
    auto& reg = TheRegistry();
    if (reg.echo) {
        std::fprintf(stderr, "[%s] %s\n", ToString(line.severity), line.message.c_str());
        if (!line.stackTrace.empty()) std::fprintf(stderr, "%s\n", line.stackTrace.c_str());
    }
    // A subscriber may subscribe or unsubscribe while being told; work on a copy.
    const auto subscribers = reg.subscribers;
    for (const auto& [id, subscriber] : subscribers)
        subscriber(line);
}

int Log::Subscribe(Subscriber subscriber) {
    auto& reg = TheRegistry();
    const int id = reg.nextId++;
    reg.subscribers.emplace_back(id, std::move(subscriber));
    return id;
}

void Log::Unsubscribe(int id) {
    auto& subs = TheRegistry().subscribers;
    subs.erase(std::remove_if(subs.begin(), subs.end(), [id](const auto& s) { return s.first == id; }),
               subs.end());
}

void Log::SetEcho(bool echo) {
    TheRegistry().echo = echo;
}

LogCapture::LogCapture() : id_(Log::Subscribe([this](const LogLine& line) { lines_.push_back(line); })) {}

LogCapture::~LogCapture() {
    Log::Unsubscribe(id_);
}

int LogCapture::Count(LogSeverity severity, std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.severity == severity && l.message.find(text) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.message.find(text) != std::string::npos; });
}

}  // namespace eng
