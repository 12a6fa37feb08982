/*
 * Banks finished spans in a total and works out the current one on demand from its start reading,
 * so nothing ticks meanwhile.
 */
#include "engine/core/Stopwatch.h"

#include <chrono>

namespace eng {

namespace {

class SteadyClock : public MonotonicClock {
  public:
    std::int64_t NowMilliseconds() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace

const MonotonicClock& MonotonicClock::System() {
    static const SteadyClock clock;
    return clock;
}

void Stopwatch::Start() {
    // Reading the clock again would lose the span already running.
    if (running_) return;
    startedAt_ = clock_->NowMilliseconds();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    const std::int64_t now = clock_->NowMilliseconds();
    if (now > startedAt_) accumulated_ += now - startedAt_;  // a clock that steps back adds nothing
    running_ = false;
}

void Stopwatch::Reset() {
    // startedAt_ may stay stale: Start sets it before it is read again.
    accumulated_ = 0;
    running_ = false;
}

std::int64_t Stopwatch::ElapsedMilliseconds() const {
    if (!running_) return accumulated_;
    const std::int64_t now = clock_->NowMilliseconds();
    // With 200 banked, a start at 1000 and now at 1050, this gives 250 and stores nothing.
    return accumulated_ + (now > startedAt_ ? now - startedAt_ : 0);
}

}  // namespace eng
