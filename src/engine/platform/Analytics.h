#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace eng {

// One named value of an analytics event.
using AnalyticsValue = std::variant<bool, int, std::int64_t, double, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

// Where analytics events go: an outside service reached through the engine. An edition that
// sends none installs none; tests install a recorder.
class IAnalyticsSink {
  public:
    virtual ~IAnalyticsSink() = default;
    virtual void CustomEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

// What the engine's own analytics may do by itself, for the installed sink to honour: send
// automatic events (start-up, sessions), start at launch, track the user, gather device
// statistics, report frame-rate figures. All on until the game says otherwise.
struct AnalyticsSettings {
    bool enabled = true;
    bool initializeOnStartup = true;
    bool limitUserTracking = false;
    bool deviceStatsEnabled = true;
    bool performanceReportingEnabled = true;
};

class Analytics {
  public:
    // Installs `sink` (not owned; it must outlive its installation); nullptr removes it.
    // Returns the one it replaces.
    static IAnalyticsSink* Install(IAnalyticsSink* sink);
    static IAnalyticsSink* Sink();
    // To the installed sink; false when there is none.
    static bool CustomEvent(const std::string& name, const AnalyticsParameters& parameters);

    static AnalyticsSettings& Settings();
};

}  // namespace eng
