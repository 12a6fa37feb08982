#pragma once

#include <cstdint>

namespace eng {

// A monotonic clock in whole milliseconds: never goes back, unaffected by the wall clock
// being set. Tests inject one they move by hand.
class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    virtual std::int64_t NowMilliseconds() const = 0;

    // The system's steady clock.
    static const MonotonicClock& System();
};

// A clock that moves only when told to: for tests.
class ManualClock : public MonotonicClock {
  public:
    std::int64_t NowMilliseconds() const override { return now_; }
    void Advance(std::int64_t milliseconds) { now_ += milliseconds > 0 ? milliseconds : 0; }

  private:
    std::int64_t now_ = 0;
};

// Measures time while running; stopping and starting again adds up the running spans.
// 64-bit milliseconds: a stopwatch left running for years does not wrap.
class Stopwatch {
  public:
    // The clock must outlive the stopwatch.
    explicit Stopwatch(const MonotonicClock& clock = MonotonicClock::System()) : clock_(&clock) {}

    static Stopwatch StartNew(const MonotonicClock& clock = MonotonicClock::System()) {
        Stopwatch watch(clock);
        watch.Start();
        return watch;
    }

    // Starting a running stopwatch or stopping a stopped one changes nothing.
    void Start();
    void Stop();
    // Stopped, at zero.
    void Reset();
    bool IsRunning() const { return running_; }
    std::int64_t ElapsedMilliseconds() const;

  private:
    const MonotonicClock* clock_;
    std::int64_t accumulated_ = 0;
    std::int64_t startedAt_ = 0;
    bool running_ = false;
};

}  // namespace eng
