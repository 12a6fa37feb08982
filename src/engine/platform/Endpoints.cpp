#include "engine/platform/Endpoints.h"

#include <utility>

// Set by CMakeLists.txt from the cache settings; empty unless configured.
#ifndef ICEFALL_CRASH_REPORT_URL
#define ICEFALL_CRASH_REPORT_URL ""
#endif
#ifndef ICEFALL_SUPPORT_URL
#define ICEFALL_SUPPORT_URL ""
#endif

namespace eng {
namespace {

struct Addresses {
    const std::string builtCrashReport{ICEFALL_CRASH_REPORT_URL};
    const std::string builtSupport{ICEFALL_SUPPORT_URL};
    std::optional<std::string> crashReport;
    std::optional<std::string> support;
};

Addresses& TheAddresses() {
    static Addresses addresses;
    return addresses;
}

}  // namespace

const std::string& Endpoints::CrashReportUrl() {
    const auto& a = TheAddresses();
    return a.crashReport ? *a.crashReport : a.builtCrashReport;
}

const std::string& Endpoints::SupportUrl() {
    const auto& a = TheAddresses();
    return a.support ? *a.support : a.builtSupport;
}

void Endpoints::SetForTests(std::optional<std::string> crashReportUrl,
                            std::optional<std::string> supportUrl) {
    auto& a = TheAddresses();
    a.crashReport = std::move(crashReportUrl);
    a.support = std::move(supportUrl);
}

}  // namespace eng
