#include <gtest/gtest.h>

#include <string>

#include "engine/platform/BuildVersion.h"

namespace {

using eng::BuildVersion;

TEST(BuildVersionTest, CommitTimeGivesDaysSince2000AndHalfSecondsSinceMidnight) {
    struct Row {
        long long unixSeconds;
        int build;
        int revision;
    };
    const Row rows[] = {
        {0, 0, 0},                      // no commit known
        {946684799, 0, 0},              // before 2000: nothing sensible to say
        {946684800, 0, 0},              // 2000-01-01 00:00:00
        {946684800 + 86399, 0, 43199},  // 23:59:59 the same day: odd seconds round down
        {946684800 + 86400, 1, 0},      // the next midnight
        {1798196400, 9855, 19800},      // 2026-12-25 11:00:00 UTC
        {951782400, 59, 0},             // 2000-02-29, a leap day, counts like any other
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.unixSeconds);
        const auto parts = BuildVersion::FromCommitTime(row.unixSeconds);
        EXPECT_EQ(parts.build, row.build);
        EXPECT_EQ(parts.revision, row.revision);
    }
}

TEST(BuildVersionTest, FullJoinsTheFourPartsAndTheyStayInRange) {
    EXPECT_EQ(BuildVersion::major(), 0);
    EXPECT_EQ(BuildVersion::minor(), 1);
    EXPECT_GE(BuildVersion::build(), 0);
    EXPECT_GE(BuildVersion::revision(), 0);
    EXPECT_LT(BuildVersion::revision(), 43200);
    EXPECT_EQ(BuildVersion::Full(), "0.1." + std::to_string(BuildVersion::build()) + "." +
                                        std::to_string(BuildVersion::revision()));
    // Built from a git checkout, the build is a date after this code was written (2026).
    if (BuildVersion::build() != 0) {
        EXPECT_GT(BuildVersion::build(), 9800);
    }
}

}  // namespace
