/*
 * Reads the map catalogue's JSON into Map entries and looks them up by journey level. FromJson
 * gives the shared catalogue loader a callback that reads the entries in file order, and that
 * order is the order of the journey. An entry that breaks a rule throws from the callback, with a
 * message naming what is wrong.
 */
#include "modes/journey/map_database.h"

#include "spells/database/catalogue_loader.h"

namespace Arcwyn::Maps::Database {

namespace {

// A missing type means Survival, but an unknown one throws, so a misspelt type is not quietly
// played as a survival map.
MapType ReadMapType(const nlohmann::json& j) {
    const std::string type = j.value("mapType", std::string("Survival"));
    if (type == "Survival") return MapType::Survival;
    if (type == "ZombiAmount") return MapType::ZombiAmount;
    throw std::runtime_error("unknown map type \"" + type + "\"");
}

// The fields of a map's fight, each optional; out of range is an error naming the map.
void ReadFight(const nlohmann::json& j, Map& map) {
    const std::string where = "map \"" + map.name + "\": ";
    if (j.contains("enemyLevel")) {
        const int32_t level = j.at("enemyLevel").get<int32_t>();
        if (level < 1 || level > Map::kMaxEnemyLevel)
            throw std::runtime_error(where + "enemyLevel " + std::to_string(level) + " is not 1 to " +
                                     std::to_string(Map::kMaxEnemyLevel));
        map.enemyLevel = level;
    }
    if (j.contains("enemies")) {
        map.enemyKinds = j.at("enemies").get<std::vector<std::string>>();
        // Leaving the key out means every kind, so an empty list is refused instead of being taken
        // for the same thing; 17 names are refused as well.
        if (map.enemyKinds.empty() || map.enemyKinds.size() > Map::kMaxEnemyKinds)
            throw std::runtime_error(where + "enemies names " + std::to_string(map.enemyKinds.size()) +
                                     " kinds, not 1 to " + std::to_string(Map::kMaxEnemyKinds));
        for (const std::string& kind : map.enemyKinds)
            if (kind.empty()) throw std::runtime_error(where + "an enemy kind without a name");
    }
    // Stays unset without the key, because absent and false differ: false turns survival's own
    // bosses off.
    if (j.contains("boss")) map.boss = j.at("boss").get<bool>();
}

}  // namespace

MapDatabase* MapDatabase::Instance() { return Spells::database::CachedOrLoaded<MapDatabase>("Database/Maps"); }

const Map* MapDatabase::MapOfLevel(int level) const {
    // Level 1 is index 0; with 5 maps, levels 0 and 6 both give null. The position decides, not
    // the entry's own level field.
    return level >= 1 && level <= static_cast<int>(maps.size()) ? maps[static_cast<size_t>(level - 1)].get() : nullptr;
}

void MapDatabase::Unload() { Spells::database::CachedCatalogue<MapDatabase>().reset(); }

std::unique_ptr<MapDatabase> MapDatabase::FromJson(const std::string& text, std::string* error) {
    return Spells::database::ParseCatalogue<MapDatabase>(text, error, [](const nlohmann::json& root, MapDatabase& db) {
        for (const auto& j : root.at("maps")) {
            auto map = std::make_unique<Map>();
            map->name = j.at("name").get<std::string>();
            map->level = j.value("level", map->level);
            map->mapType = ReadMapType(j);
            // Passing the field's current value as the fallback keeps the defaults in Map alone:
            // an entry without this key asks for 5 defeats.
            map->zombiAmount = j.value("zombiAmount", map->zombiAmount);
            map->survivalTime = j.value("survivalTime", map->survivalTime);
            ReadFight(j, *map);
            db.maps.push_back(std::move(map));
        }
    });
}

}  // namespace Arcwyn::Maps::Database
