#pragma once
// Where the server keeps its SQLite file when --db is not given: the game's own data folder,
// worked out here as the game works it out (ARCWYN_DATA_DIR, else the per-user data folder
// $XDG_DATA_HOME/Arcwyn/arcwyn or ~/.local/share/Arcwyn/arcwyn, else a folder under /tmp), so
// the server needs no part of the engine.
#include <functional>
#include <string>

namespace leaderboard {

using EnvironmentLookup = std::function<const char*(const char* name)>;

// The data folder with no trailing separator. `environment` defaults to the process environment.
std::string GameDataFolder(const EnvironmentLookup& environment = {});

// "sqlite:" + the data folder + "/leaderboard.sqlite3".
std::string DefaultDatabaseAddress(const EnvironmentLookup& environment = {});

}  // namespace leaderboard
