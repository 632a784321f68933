// The calendar the game reads: dates as days and back, the system's date, and the dates a replay
// hands back in the order the run read them (a recorder hears each).
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "engine/core/wall_clock.h"

using namespace engine;

TEST(WallClock, DatesAreDaysFrom1970AndBack) {
    struct Case {
        const char* date;
        int64_t day;
    };
    // The days sit where calendar sums go wrong: 1969-12-31 is day -1, and 2000 has a 29 February,
    // so 1 March comes one day later, 11017 after 11016. 2100 has none, as a century not divisible
    // by 400.
    const Case cases[] = {{"1970-01-01", 0},     {"1969-12-31", -1},    {"2000-02-29", 11016}, {"2000-03-01", 11017},
                          {"2027-01-02", 20820}, {"2024-12-31", 20088}, {"2100-03-01", 47541}, {"0001-01-01", -719162}};
    for (const Case& c : cases) {
        EXPECT_EQ(WallClock::DayNumber(c.date), c.day) << c.date;
        EXPECT_EQ(WallClock::DateOfDay(c.day), c.date) << c.day;
    }
    // An answer without a value means "not a date". Besides impossible days, the form itself must
    // be exact: two-digit months, dashes, no space in front and no stray letter.
    for (const char* notADay : {"2027-02-29", "2100-02-29", "2027-13-01", "2027-00-10", "2027-01-32", "2027-1-02",
                                "2027/01/02", "20270102", " 2027-01-02", "2027-01-0x", ""})
        EXPECT_FALSE(WallClock::DayNumber(notADay)) << notADay;
}

TEST(WallClock, TodayIsTheSystemsUtcDateUnlessAReplayHandsOneBack) {
    std::vector<std::string> heard;
    WallClock::SetDateListener([&](const std::string& date) { heard.push_back(date); });
    // The time is taken on both sides of the call, so the test still holds if midnight passes in
    // between: either date will do.
    const std::time_t before = std::time(nullptr);
    const std::string today = WallClock::UtcDate();
    const std::time_t after = std::time(nullptr);
    char expected[2][16];
    // gmtime may reuse one buffer, so each result is formatted before the next call.
    for (int i = 0; i < 2; ++i) std::strftime(expected[i], sizeof expected[i], "%Y-%m-%d", std::gmtime(i ? &after : &before));
    EXPECT_TRUE(today == expected[0] || today == expected[1]) << today;

    WallClock::QueueReplayDates({"2031-07-04", "2031-07-05"});
    EXPECT_EQ(WallClock::UtcDate(), "2031-07-04");
    EXPECT_EQ(WallClock::UtcDate(), "2031-07-05");
    EXPECT_EQ(WallClock::UtcDate(), today.size() == 10 ? WallClock::DateOfDay(*WallClock::DayNumber(today)) : today)
        << "back to the system's once the replay's are used";
    // The listener holds a reference to the local list, so it is removed before the list goes
    // away. Four dates were heard: the system's, two from the replay, and the system's again.
    WallClock::SetDateListener(nullptr);
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[1], "2031-07-04");
    EXPECT_EQ(heard[2], "2031-07-05");
}
