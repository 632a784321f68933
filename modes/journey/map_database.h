#pragma once
// The map catalogue of the map journey, loaded from "Database/Maps" on first use.
#include <memory>
#include <string>
#include <vector>

#include "modes/journey/map.h"

namespace Arcwyn::Maps::Database {

class MapDatabase {
public:
    static MapDatabase* Instance();
    static void Unload();  // tools and tests only
    static std::unique_ptr<MapDatabase> FromJson(const std::string& text, std::string* error = nullptr);

    std::vector<std::unique_ptr<Map>> maps;

    // The map of journey level `level` (the level-th entry), or null when there is none.
    const Map* MapOfLevel(int level) const;
};

}  // namespace Arcwyn::Maps::Database
