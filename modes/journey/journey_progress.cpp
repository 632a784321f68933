/*
 * Derives the state of the journey from the record's list of levels: an entry means the level is
 * won, whatever its stars, and a win opens the next level. RecordWin is the one function here that
 * changes the record; the others compute their answers afresh from it.
 */
#include "modes/journey/journey_progress.h"

#include <algorithm>
#include <limits>
#include <set>

namespace Arcwyn::Maps {

namespace {

int ClampStars(int stars) { return std::clamp(stars, 0, kMaxStars); }

// A set, so duplicate entries for a level count once in LevelsFinished and TotalStars.
std::set<int32_t> WonLevels(const PlayerData& record) {
    std::set<int32_t> won;
    if (record.levels)
        for (const LevelInfo& info : *record.levels) won.insert(info.level);
    return won;
}

int32_t SaturatingAdd(int32_t a, int64_t b) {
    // Adds in 64 bits so that the sum can pass the 32-bit limits and be clamped instead of
    // overflowing.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

int BestStars(const PlayerData& record, int level) {
    int best = 0;
    if (record.levels)
        for (const LevelInfo& info : *record.levels)
            if (info.level == level) best = std::max(best, ClampStars(info.stars));
    return best;
}

bool IsWon(const PlayerData& record, int level) { return WonLevels(record).contains(level); }

bool IsOpen(const PlayerData& record, int level) { return level == 1 || (level > 1 && IsWon(record, level - 1)); }

// Does not stop at a gap: with levels 1 and 4 won out of 6, levels 2 and 5 are open and the result
// is 5.
int HighestOpen(const PlayerData& record, int maps) {
    int highest = 1;
    for (int level = 2; level <= maps; ++level)
        if (IsOpen(record, level)) highest = level;
    return highest;
}

int LevelsFinished(const PlayerData& record) { return static_cast<int>(WonLevels(record).size()); }

int TotalStars(const PlayerData& record) {
    int total = 0;
    for (const int32_t level : WonLevels(record)) total += BestStars(record, level);
    return total;
}

int StarsFor(bool wasHit, float hp, float maxHp) {
    if (!wasHit) return 3;
    // Exactly half counts as two stars: 50 of 100 gives 100 >= 100, while 49 gives 98 and one
    // star.
    return hp * 2.0f >= maxHp ? 2 : 1;
}

WinResult RecordWin(PlayerData& record, int level, int stars, int32_t score, int maps) {
    WinResult result;
    result.stars = ClampStars(stars);
    // Read before the list changes, as the new stars are counted against it. A best of 1 and a win
    // with 3 give 2 new stars, so a score of 50 pays 50 + 20 = 70 gold.
    const int before = BestStars(record, level);
    result.newStars = std::max(0, result.stars - before);
    result.gold = SaturatingAdd(std::max<int32_t>(score, 0), static_cast<int64_t>(result.newStars) * kGoldPerNewStar);

    if (!record.levels) record.levels.emplace();
    std::vector<LevelInfo>& levels = *record.levels;
    // One entry per level: the first keeps the best stars, any later duplicates go.
    const auto first = std::find_if(levels.begin(), levels.end(), [level](const LevelInfo& i) { return i.level == level; });
    if (first == levels.end()) {
        levels.emplace_back(level, result.stars);
    } else {
        // The old best was taken over all entries of this level, so the duplicates can be erased
        // without losing stars.
        first->stars = std::max(before, result.stars);
        const auto firstIndex = first - levels.begin();
        levels.erase(std::remove_if(levels.begin() + firstIndex + 1, levels.end(),
                                    [level](const LevelInfo& i) { return i.level == level; }),
                     levels.end());
    }
    // Comes after the entry is stored, because HighestOpen has to see this win to count the level
    // it opens.
    record.currentLevel = std::max(record.currentLevel, HighestOpen(record, maps));
    record.money = SaturatingAdd(record.money, result.gold);
    return result;
}

}  // namespace Arcwyn::Maps
