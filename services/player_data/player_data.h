#pragma once
// The player's progress record, kept in "PlayerInfo.dat" (see player_data_file.h for the bytes).
#include <cstdint>
#include <optional>
#include <vector>

// One level's result.
struct LevelInfo {
    LevelInfo(int32_t level, int32_t stars) : level(level), stars(stars) {}

    int32_t level;
    int32_t stars;

    bool operator==(const LevelInfo&) const = default;
};

struct PlayerData {
    int32_t currentLevel = 1;
    int32_t money = 0;
    // A new record has an empty list; a record read from a file may have none at all (a null
    // reference in the file), which the level select repairs with an empty list.
    std::optional<std::vector<LevelInfo>> levels = std::vector<LevelInfo>{};

    bool operator==(const PlayerData&) const = default;
};
