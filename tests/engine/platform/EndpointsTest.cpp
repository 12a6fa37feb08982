#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Endpoints.h"
#include "icefall_endpoints.h"

namespace {

using eng::Endpoints;

TEST(EndpointsTest, TestsPointTheGameAtTheirOwnServerAndRestoreTheBuiltAddresses) {
    // As configured (ICEFALL_CRASH_REPORT_URL, ICEFALL_SUPPORT_URL; empty by default).
    const std::string builtReport = icefall_build::kCrashReportUrl;
    const std::string builtSupport = icefall_build::kSupportUrl;
    EXPECT_EQ(Endpoints::CrashReportUrl(), builtReport);
    EXPECT_EQ(Endpoints::SupportUrl(), builtSupport);

    Endpoints::SetForTests("http://127.0.0.1:5000/report", "https://example.org/help");
    EXPECT_EQ(Endpoints::CrashReportUrl(), "http://127.0.0.1:5000/report");
    EXPECT_EQ(Endpoints::SupportUrl(), "https://example.org/help");

    // Each one on its own; an empty override turns the feature off whatever was built.
    Endpoints::SetForTests(std::string(), std::nullopt);
    EXPECT_EQ(Endpoints::CrashReportUrl(), "");
    EXPECT_EQ(Endpoints::SupportUrl(), builtSupport);

    Endpoints::SetForTests(std::nullopt, std::nullopt);
    EXPECT_EQ(Endpoints::CrashReportUrl(), builtReport);
    EXPECT_EQ(Endpoints::SupportUrl(), builtSupport);
}

}  // namespace
