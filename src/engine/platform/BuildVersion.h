#pragma once

#include <string>

namespace eng {

// The program's four-part version, major.minor.build.revision. Build and revision come from
// the date of the commit the program was built from (UTC): build is the number of days since
// 2000-01-01, revision the seconds since that day's midnight divided by 2. Two builds of one
// commit therefore carry the same version; a build outside a git checkout has 0 and 0.
class BuildVersion {
  public:
    static int major();
    static int minor();
    static int build();
    static int revision();
    // "major.minor.build.revision", e.g. "0.1.9855.21600".
    static std::string Full();
    // Build and revision from a commit time in seconds since 1970-01-01 UTC (what
    // `git log --format=%ct` prints); 0 and 0 before 2000-01-01.
    struct Parts {
        int build = 0;
        int revision = 0;
    };
    static Parts FromCommitTime(long long unixSeconds);
};

}  // namespace eng
