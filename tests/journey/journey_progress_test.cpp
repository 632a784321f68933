// The journey's rules over the record: the stars a fight earns, and what a win keeps when the
// record came from elsewhere (no list, a level listed twice, gold at its limit).
#include <gtest/gtest.h>

#include <limits>

#include "modes/journey/journey_progress.h"

using namespace Arcwyn::Maps;

namespace {

TEST(JourneyStars, OneForAWinTwoAtHalfHealthThreeWhenNeverHit) {
    struct Case {
        bool hit;
        float hp;
        int stars;
    };
    const Case cases[] = {{false, 100, 3}, {true, 100, 2}, {true, 50, 2}, {true, 49.9f, 1}, {true, 1, 1}};
    for (const Case& c : cases) EXPECT_EQ(StarsFor(c.hit, c.hp, 100), c.stars) << c.hit << " " << c.hp;
}

TEST(JourneyRecord, AWinMendsARecordWithoutAListOrWithALevelTwiceAndKeepsGoldWithinItsLimit) {
    PlayerData noList;
    noList.levels.reset();
    const WinResult first = RecordWin(noList, 1, 2, 5, 12);
    EXPECT_EQ(noList.levels, (std::vector<LevelInfo>{{1, 2}}));
    EXPECT_EQ(first.gold, 25);
    EXPECT_EQ(noList.currentLevel, 2);

    PlayerData twice;
    twice.currentLevel = 9;  // never lowered
    twice.money = std::numeric_limits<int32_t>::max() - 3;
    twice.levels = std::vector<LevelInfo>{{3, 1}, {1, 2}, {3, 7}};  // out-of-range stars count as three
    const WinResult again = RecordWin(twice, 3, 2, 100, 12);
    EXPECT_EQ(again.newStars, 0);
    EXPECT_EQ(twice.levels, (std::vector<LevelInfo>{{3, 3}, {1, 2}}));
    EXPECT_EQ(twice.money, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(twice.currentLevel, 9);
    EXPECT_EQ(LevelsFinished(twice), 2);
    EXPECT_EQ(TotalStars(twice), 5);
    EXPECT_EQ(HighestOpen(twice, 12), 4);  // 3 is won though 2 is not: 2 and 4 are open, 3 is not
    EXPECT_FALSE(IsOpen(twice, 3));
    EXPECT_EQ(HighestOpen(twice, 3), 2);
}

}  // namespace
