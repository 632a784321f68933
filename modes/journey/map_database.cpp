/*
 * Turns the journey's JSON catalogue into Map records and hands out one cached copy through
 * Instance. The order of the entries matters, since the fight picks its map by position.
 */
#include "modes/journey/map_database.h"

#include "spells/database/catalogue_loader.h"

namespace Arcwyn::Maps::Database {

namespace {

// A missing type means Survival. The spelling must match exactly, and an unknown type throws
// rather than quietly changing how a level is won.
MapType ReadMapType(const nlohmann::json& j) {
    const std::string type = j.value("mapType", std::string("Survival"));
    if (type == "Survival") return MapType::Survival;
    if (type == "ZombiAmount") return MapType::ZombiAmount;
    throw std::runtime_error("unknown map type \"" + type + "\"");
}

}  // namespace

MapDatabase* MapDatabase::Instance() { return Spells::database::CachedOrLoaded<MapDatabase>("Database/Maps"); }

void MapDatabase::Unload() { Spells::database::CachedCatalogue<MapDatabase>().reset(); }

std::unique_ptr<MapDatabase> MapDatabase::FromJson(const std::string& text, std::string* error) {
    return Spells::database::ParseCatalogue<MapDatabase>(text, error, [](const nlohmann::json& root, MapDatabase& db) {
        // "maps" and each "name" are required, and at() throws without them. Other absent fields
        // keep Map's defaults, such as 5 enemies and 60 seconds.
        for (const auto& j : root.at("maps")) {
            auto map = std::make_unique<Map>();
            map->name = j.at("name").get<std::string>();
            map->level = j.value("level", map->level);
            map->mapType = ReadMapType(j);
            map->zombiAmount = j.value("zombiAmount", map->zombiAmount);
            map->survivalTime = j.value("survivalTime", map->survivalTime);
            db.maps.push_back(std::move(map));
        }
    });
}

}  // namespace Arcwyn::Maps::Database
