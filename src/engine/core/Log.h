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
//
// Writing never throws: exception lines are written from catch blocks and noexcept guards,
// where an escaping error would end the program. So:
// - a subscriber that throws is caught; the line still reaches the other subscribers, the
//   subscriber stays subscribed, and the first failure of each subscriber is reported to
//   standard error (never to the log itself, which could throw again);
// - a subscriber may log while it is told: the nested line is delivered at once, to every
//   subscriber, before the outer line reaches the next one. Nesting stops at
//   kMaxNestedDepth: a line written deeper than that (a subscriber logging about every
//   line it is told, say) is echoed but told to no subscriber, which ends the recursion;
// - a subscriber unsubscribed while a line is being delivered is not told it any more.
// Main thread only, like the rest of the engine.
class Log {
  public:
    using Subscriber = std::function<void(const LogLine&)>;

    // Lines written from inside subscribers, counted from the outermost line (depth 0).
    static constexpr int kMaxNestedDepth = 3;

    static void Debug(std::string_view message) noexcept;
    static void Warning(std::string_view message) noexcept;
    static void Error(std::string_view message) noexcept;
    // An exception caught at a callback boundary: message is "<type>: <what>".
    static void Exception(std::string_view message, std::string_view stackTrace = {}) noexcept;

    static void Write(LogLine line) noexcept;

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
