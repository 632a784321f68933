#pragma once
// The journey's rules over the player record: which levels are open, the stars a won fight
// earns, the gold it pays, and how a win is kept (one LevelInfo per level, with its best stars).
#include <cstdint>

#include "services/player_data/player_data.h"

namespace Arcwyn::Maps {

inline constexpr int kMaxStars = 3;
// The gold a star pays the first time it is earned on a level.
inline constexpr int kGoldPerNewStar = 10;

// The best stars kept for `level` (0..3), or 0 when it has not been won.
int BestStars(const PlayerData& record, int level);
bool IsWon(const PlayerData& record, int level);
// Level 1 always; any other level once the level before it has been won.
bool IsOpen(const PlayerData& record, int level);
// The highest open level of a journey of `maps` levels (at least 1).
int HighestOpen(const PlayerData& record, int maps);
// Distinct levels won, and the stars kept over all of them.
int LevelsFinished(const PlayerData& record);
int TotalStars(const PlayerData& record);

// One star for a win, two when the player ends with at least half their health, three when the
// player was never hit.
int StarsFor(bool wasHit, float hp, float maxHp);

struct WinResult {
    int stars = 0;     // earned in this fight
    int newStars = 0;  // beyond the level's best before it
    int gold = 0;      // the score plus kGoldPerNewStar for each new star
};
// Keeps a won fight in the record: the level's best stars, the highest open level in
// `currentLevel` (never lowered) and the gold added to `money` (kept within 32 bits).
WinResult RecordWin(PlayerData& record, int level, int stars, int32_t score, int maps);

}  // namespace Arcwyn::Maps
