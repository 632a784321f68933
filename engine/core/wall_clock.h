#pragma once
// The calendar, for what the game does by the day (the daily challenge). This is the one way the
// wall clock reaches the game (LocalFileTime only names files): every date the game reads is
// heard by a listener (a recording keeps it, "frame N date YYYY-MM-DD") and a replay hands the
// recorded dates back in the order they were read, so that a run plays the same on any day.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::WallClock {

// Today's date in UTC, "YYYY-MM-DD": the next replayed date while a replay has one, else the
// system clock's.
std::string UtcDate();
void SetDateListener(std::function<void(const std::string& date)> listener);
void QueueReplayDates(std::deque<std::string> dates);

// Dates as days counted from 1970-01-01: the day of a "YYYY-MM-DD" that names a real date (else
// nothing), and the date of a day.
std::optional<int64_t> DayNumber(std::string_view date);
std::string DateOfDay(int64_t dayNumber);

}  // namespace engine::WallClock
