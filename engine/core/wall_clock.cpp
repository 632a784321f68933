/*
 * Gives the game its date and converts between "YYYY-MM-DD" and day numbers. UtcDate takes the
 * front of the replay queue or, when that is empty, the system clock, and tells the listener
 * either way before it returns. The queue and the listener are shared by the whole process through
 * C(). Both conversions count years from March within 400-year eras, so that the leap day falls at
 * the end of a year.
 */
#include "engine/core/wall_clock.h"

#include <chrono>
#include <cstdio>

namespace engine::WallClock {

namespace {

struct Calendar {
    std::deque<std::string> replayDates;
    std::function<void(const std::string&)> listener;
};

Calendar& C() {
    static Calendar c;
    return c;
}

// Rounds towards minus infinity where C++ division rounds towards zero: FloorDiv(-1, 400) is -1,
// not 0. Dates before the epoch or before year 0 need this to land in the right day and era.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

// Days since 1970-01-01 of a civil date, and back (H. Hinnant's algorithms), by hand: the
// browser build's library has no calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February belong to the year before, which began in March.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // Days since 1 March: March 1 gives 0 and January 1 gives (153 * 10 + 2) / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days. For 1970-01-01, era 4 and doe 135080 give 584388 + 135080 - 719468 =
    // 0.
    return era * 146097 + doe - 719468;
}

}  // namespace

std::string DateOfDay(int64_t dayNumber) {
    const int64_t z = dayNumber + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. Day 0 has doe 135080, which gives yoe 369
    // and, below, doy 306, mp 10 and so January 1, 1970.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(year), static_cast<int>(month),
                  static_cast<int>(day));
    return text;
}

std::optional<int64_t> DayNumber(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    // Returns -1 when a character is not a digit, which the range checks below turn into no date.
    auto number = [&](size_t from, size_t n) -> int64_t {
        int64_t v = 0;
        for (size_t i = from; i < from + n; ++i) {
            if (date[i] < '0' || date[i] > '9') return -1;
            v = v * 10 + (date[i] - '0');
        }
        return v;
    };
    const int64_t y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (y < 0 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const int64_t day = DaysFromCivil(y, m, d);
    // The range check lets day 30 of February through; it converts to a day in March, whose text
    // differs from the input.
    if (DateOfDay(day) != date) return std::nullopt;  // 2025-02-30 and the like
    return day;
}

std::string UtcDate() {
    Calendar& c = C();
    std::string date;
    if (!c.replayDates.empty()) {
        date = std::move(c.replayDates.front());
        c.replayDates.pop_front();
    } else {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
        // Whole days of 86400 seconds, rounded down so that a clock set before 1970 still names
        // the right day.
        date = DateOfDay(FloorDiv(now.count(), 86400));
    }
    if (c.listener) c.listener(date);
    return date;
}

void SetDateListener(std::function<void(const std::string&)> listener) { C().listener = std::move(listener); }
void QueueReplayDates(std::deque<std::string> dates) { C().replayDates = std::move(dates); }

}  // namespace engine::WallClock
