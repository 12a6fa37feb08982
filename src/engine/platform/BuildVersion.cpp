#include "engine/platform/BuildVersion.h"

// Generated at build time from the last commit (cmake/CommitTime.cmake): kCommitUnixTime.
#include "icefall_commit_time.h"

// From CMakeLists.txt (the project's version).
#ifndef ICEFALL_VERSION_MAJOR
#define ICEFALL_VERSION_MAJOR 0
#endif
#ifndef ICEFALL_VERSION_MINOR
#define ICEFALL_VERSION_MINOR 1
#endif

namespace eng {
namespace {

constexpr long long kEpoch2000 = 946684800;  // 2000-01-01T00:00:00Z in Unix seconds
constexpr long long kSecondsPerDay = 86400;

const BuildVersion::Parts& Built() {
    static const BuildVersion::Parts parts = BuildVersion::FromCommitTime(icefall_build::kCommitUnixTime);
    return parts;
}

}  // namespace

BuildVersion::Parts BuildVersion::FromCommitTime(long long unixSeconds) {
    if (unixSeconds < kEpoch2000) return {};
    const long long since = unixSeconds - kEpoch2000;
    const long long days = since / kSecondsPerDay;
    // An int holds days until long after anyone plays this build.
    if (days > 2147483647LL) return {};
    return {static_cast<int>(days), static_cast<int>((since % kSecondsPerDay) / 2)};
}

int BuildVersion::major() {
    return ICEFALL_VERSION_MAJOR;
}
int BuildVersion::minor() {
    return ICEFALL_VERSION_MINOR;
}
int BuildVersion::build() {
    return Built().build;
}
int BuildVersion::revision() {
    return Built().revision;
}

std::string BuildVersion::Full() {
    return std::to_string(major()) + "." + std::to_string(minor()) + "." + std::to_string(build()) + "." +
           std::to_string(revision());
}

}  // namespace eng
