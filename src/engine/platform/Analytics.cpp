/*
 * Keeps one process-wide sink pointer and hands each custom event straight to it, or drops the
 * event when none is installed.
 */
#include "engine/platform/Analytics.h"

namespace eng {

namespace {

IAnalyticsSink*& Installed() {
    static IAnalyticsSink* sink = nullptr;
    return sink;
}

}  // namespace

IAnalyticsSink* Analytics::Install(IAnalyticsSink* sink) {
    // Read before the overwrite, so a caller can put the earlier sink back afterwards.
    IAnalyticsSink* previous = Installed();
    Installed() = sink;
    return previous;
}

IAnalyticsSink* Analytics::Sink() {
    return Installed();
}

bool Analytics::CustomEvent(const std::string& name, const AnalyticsParameters& parameters) {
    IAnalyticsSink* sink = Installed();
    if (!sink) return false;
    sink->CustomEvent(name, parameters);
    return true;
}

AnalyticsSettings& Analytics::Settings() {
    static AnalyticsSettings settings;
    return settings;
}

}  // namespace eng
