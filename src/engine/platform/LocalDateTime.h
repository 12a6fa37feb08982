#pragma once

#include <ctime>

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

    static LocalDateTime Now();
    // A moment given as seconds since 1970 (UTC) and milliseconds, in local time.
    static LocalDateTime FromUnix(std::time_t seconds, int millisecond = 0);
};

}  // namespace eng
