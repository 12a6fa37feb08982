#pragma once

#include <ctime>
#include <optional>

namespace eng {

// The device's local date and time (its own time zone).
struct LocalDateTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // The device's clock, or the override when one is set.
    static LocalDateTime Now();
    // Tests fix the device's date and time (e.g. to a given year); std::nullopt gives the
    // device's clock back. Main thread only.
    static void SetOverride(std::optional<LocalDateTime> moment);
    // A moment given as seconds since 1970 (UTC) and milliseconds, in local time.
    static LocalDateTime FromUnix(std::time_t seconds, int millisecond = 0);
};

}  // namespace eng
