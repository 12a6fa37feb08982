/*
 * Gives local calendar time from the system clock, or a fixed moment held in one process-wide
 * optional that Now checks first.
 */
#include "engine/platform/LocalDateTime.h"

#include <chrono>

namespace eng {

namespace {
std::optional<LocalDateTime>& Override() {
    static std::optional<LocalDateTime> moment;
    return moment;
}
}  // namespace

void LocalDateTime::SetOverride(std::optional<LocalDateTime> moment) {
    Override() = moment;
}

LocalDateTime LocalDateTime::FromUnix(std::time_t seconds, int millisecond) {
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalDateTime d;
    // std::tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 11 become 2026
    // and 12.
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    d.millisecond = millisecond;
    return d;
}

LocalDateTime LocalDateTime::Now() {
    if (Override()) return *Override();
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // Seconds and remainder come from the same reading: 1234567 ms splits into 1234 s and 567 ms.
    const auto secs = static_cast<std::time_t>(ms / 1000);
    return FromUnix(secs, static_cast<int>(ms % 1000));
}

}  // namespace eng
