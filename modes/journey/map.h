#pragma once
// An entry of the map journey: its name, its place, how it is won (survivalTime seconds, or
// zombiAmount defeats), and, when it says so, how its fight rises. Every field of the fight is
// optional: a map that names none fights as the first level of survival, with every enemy kind
// and survival's boss on every fifth level.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Arcwyn::Maps {

enum class MapType : int32_t {
    Survival = 0,
    ZombiAmount = 1,
};

class Map {
public:
    std::string name;
    int32_t level = 0;
    MapType mapType = MapType::Survival;
    int32_t zombiAmount = 5;
    float survivalTime = 60.0f;

    // The survival level the fight starts at: its enemies' health, speed and spawn interval are
    // those survival gives that level (1 when absent).
    std::optional<int32_t> enemyLevel;
    // The enemy kinds that come, by name ("Goblin", "Skeleton", "Golem"); empty: every kind.
    std::vector<std::string> enemyKinds;
    // true: once the goal is reached a boss comes, and the map is won when it falls; false: no
    // boss at all. Absent: survival's boss on every fifth level.
    std::optional<bool> boss;

    // The largest enemyLevel a map may name.
    static constexpr int32_t kMaxEnemyLevel = 99;
    // The most enemy kinds a map may name.
    static constexpr size_t kMaxEnemyKinds = 16;
};

}  // namespace Arcwyn::Maps
