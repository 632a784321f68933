#pragma once
// An entry of the map journey. The journey only counts the entries.
#include <cstdint>
#include <string>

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
};

}  // namespace Arcwyn::Maps
