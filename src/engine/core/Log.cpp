#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

namespace eng {
namespace {

struct Entry {
    int id;
    // Shared so that a subscriber unsubscribing itself while it runs is not destroyed under it.
    std::shared_ptr<const Log::Subscriber> subscriber;
};

struct Registry {
    std::vector<Entry> subscribers;
    // Subscribers that have thrown once and were reported to standard error.
    std::vector<int> reportedFailures;
    int nextId = 1;
    bool echo = true;
    int depth = 0;  // how many lines are being delivered right now, one inside the other
    bool reportedTooDeep = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool IsSubscribed(const Registry& reg, int id) {
    return std::any_of(reg.subscribers.begin(), reg.subscribers.end(),
                       [id](const Entry& e) { return e.id == id; });
}

// Standard error only: reporting a failing subscriber through the log could fail again.
void ReportFailedSubscriber(Registry& reg, int id, const char* what) noexcept {
    if (std::find(reg.reportedFailures.begin(), reg.reportedFailures.end(), id) != reg.reportedFailures.end())
        return;
    try {
        reg.reportedFailures.push_back(id);
    } catch (...) {
        // Out of memory: the report below may then repeat; it is still written.
    }
    std::fprintf(stderr, "[log] log subscriber %d threw while being told a line (%s); it stays subscribed\n",
                 id, what);
}

void Deliver(Registry& reg, const LogLine& line) noexcept {
    // Subscribers may subscribe or unsubscribe while being told: work on a copy, and skip
    // those no longer subscribed when their turn comes.
    std::vector<Entry> subscribers;
    try {
        subscribers = reg.subscribers;
    } catch (...) {
        std::fputs("[log] out of memory: a line reached no subscriber\n", stderr);
        return;
    }
    for (const Entry& entry : subscribers) {
        if (!IsSubscribed(reg, entry.id)) continue;
        try {
            (*entry.subscriber)(line);
        } catch (const std::exception& e) {
            ReportFailedSubscriber(reg, entry.id, e.what());
        } catch (...) {
            ReportFailedSubscriber(reg, entry.id, "not a std::exception");
        }
    }
}

// Builds a line from views; out of memory, writes it to standard error alone.
void WriteText(LogSeverity severity, std::string_view message, std::string_view stackTrace) noexcept {
    LogLine line;
    try {
        line.severity = severity;
        line.message.assign(message);
        line.stackTrace.assign(stackTrace);
    } catch (...) {
        std::fprintf(stderr, "[%s] %.*s (out of memory: not told to the log's subscribers)\n",
                     ToString(severity), static_cast<int>(message.size()), message.data());
        return;
    }
    Log::Write(std::move(line));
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

void Log::Debug(std::string_view message) noexcept {
    WriteText(LogSeverity::Debug, message, {});
}
void Log::Warning(std::string_view message) noexcept {
    WriteText(LogSeverity::Warning, message, {});
}
void Log::Error(std::string_view message) noexcept {
    WriteText(LogSeverity::Error, message, {});
}
void Log::Exception(std::string_view message, std::string_view stackTrace) noexcept {
    WriteText(LogSeverity::Exception, message, stackTrace);
}

void Log::Write(LogLine line) noexcept {
    auto& reg = TheRegistry();
    if (reg.echo) {
        std::fprintf(stderr, "[%s] %s\n", ToString(line.severity), line.message.c_str());
        if (!line.stackTrace.empty()) std::fprintf(stderr, "%s\n", line.stackTrace.c_str());
    }
    if (reg.depth > kMaxNestedDepth) {
        if (!reg.reportedTooDeep) {
            reg.reportedTooDeep = true;
            std::fprintf(stderr,
                         "[log] lines logged by log subscribers nest deeper than %d; deeper lines are echoed "
                         "here only\n",
                         kMaxNestedDepth);
        }
        return;
    }
    ++reg.depth;
    Deliver(reg, line);
    --reg.depth;
}

int Log::Subscribe(Subscriber subscriber) {
    auto& reg = TheRegistry();
    const int id = reg.nextId++;
    reg.subscribers.push_back({id, std::make_shared<const Subscriber>(std::move(subscriber))});
    return id;
}

void Log::Unsubscribe(int id) {
    auto& subs = TheRegistry().subscribers;
    subs.erase(std::remove_if(subs.begin(), subs.end(), [id](const Entry& e) { return e.id == id; }),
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
