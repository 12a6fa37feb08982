/*
 * Takes over as the analytics sink when built, keeps the incoming events in order for a test to
 * read, and hands the place back when destroyed.
 */
#pragma once

// Records every analytics event sent while it is installed (for as long as it lives).

#include <string>
#include <vector>

#include "engine/platform/Analytics.h"

namespace testsupport {

class AnalyticsRecorder : public eng::IAnalyticsSink {
  public:
    struct Event {
        std::string name;
        eng::AnalyticsParameters parameters;
    };

    AnalyticsRecorder() : previous_(eng::Analytics::Install(this)) {}
    // Reinstalls whatever Install returned at construction, so nested recorders must end in
    // reverse order, or a destroyed one is installed again.
    ~AnalyticsRecorder() override { eng::Analytics::Install(previous_); }
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    // Events are only stored here, not passed on to the previous sink.
    void CustomEvent(const std::string& name, const eng::AnalyticsParameters& parameters) override {
        events_.push_back({name, parameters});
    }
    const std::vector<Event>& events() const { return events_; }
    void Clear() { events_.clear(); }

  private:
    eng::IAnalyticsSink* previous_;
    std::vector<Event> events_;
};

}  // namespace testsupport
