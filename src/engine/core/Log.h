#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogSeverity { Debug, Warning, Error, Exception };

const char* ToString(LogSeverity severity);

struct LogLine {
    LogSeverity severity = LogSeverity::Debug;
    std::string message;
    // Filled for exception lines: where the error was caught.
    std::string stackTrace;
};

// The game's log. Every line goes to the subscribers (crash reporter, on-screen log,
// tests) and is echoed to standard error unless echoing is turned off.
class Log {
  public:
    using Subscriber = std::function<void(const LogLine&)>;

    static void Debug(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // An exception caught at a callback boundary: message is "<type>: <what>".
    static void Exception(std::string_view message, std::string_view stackTrace = {});

    static void Write(LogLine line);

    static int Subscribe(Subscriber subscriber);
    static void Unsubscribe(int id);
    static void SetEcho(bool echo);
};

// Collects every log line written while it lives; tests assert on its lines.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Number of lines of that severity whose message contains `text`.
    int Count(LogSeverity severity, std::string_view text = {}) const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    int id_;
};

}  // namespace eng
