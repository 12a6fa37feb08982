/*
 * Chooses for each address between the value built in and an optional override, both held in one
 * function-local static.
 */
#include "engine/platform/Endpoints.h"

#include <utility>

// The configured addresses (CMakeLists.txt): kCrashReportUrl, kSupportUrl.
#include "icefall_endpoints.h"

namespace eng {
namespace {

struct Addresses {
    const std::string builtCrashReport{icefall_build::kCrashReportUrl};
    const std::string builtSupport{icefall_build::kSupportUrl};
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
    // Tests the optional, not the text, so an override holding an empty string still replaces the
    // built address.
    return a.crashReport ? *a.crashReport : a.builtCrashReport;
}

const std::string& Endpoints::SupportUrl() {
    const auto& a = TheAddresses();
    return a.support ? *a.support : a.builtSupport;
}

void Endpoints::SetForTests(std::optional<std::string> crashReportUrl,
                            std::optional<std::string> supportUrl) {
    auto& a = TheAddresses();
    // References returned earlier may point into these strings, so they must not be kept across
    // this call.
    a.crashReport = std::move(crashReportUrl);
    a.support = std::move(supportUrl);
}

}  // namespace eng
