/*
 * Takes the data folder from the first environment variable that is set and not empty, falling
 * back to the temporary folder, and builds the default SQLite address from it. Nothing here
 * creates the folder or checks that it exists.
 */
#include "server/store/data_folder_path.h"

#include <cstdlib>
#include <filesystem>

namespace leaderboard {

namespace {

// "/srv/" and "/srv" name the same folder; "/" stays "/".
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A base folder ready to have "/child" appended ("/" becomes "").
std::string AsParent(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string GameDataFolder(const EnvironmentLookup& environment) {
    // An unset variable and an empty one both read as "", so either falls through to the next
    // choice.
    const auto get = [&environment](const char* name) -> std::string {
        const char* value = environment ? environment(name) : std::getenv(name);
        return value ? value : "";
    };
    if (const std::string own = get("ARCWYN_DATA_DIR"); !own.empty()) return WithoutTrailingSlashes(own);
    if (const std::string xdg = get("XDG_DATA_HOME"); !xdg.empty())
        return AsParent(xdg) + "/Arcwyn/arcwyn";
    // With HOME="/" the parent becomes "", which gives "/.local/share/..." and not
    // "//.local/share/...".
    if (const std::string home = get("HOME"); !home.empty())
        return AsParent(home) + "/.local/share/Arcwyn/arcwyn";
    // With an error code the lookup reports failure as an empty path instead of throwing.
    std::error_code ignored;
    const auto temp = std::filesystem::temp_directory_path(ignored);
    return (temp.empty() ? std::string("/tmp") : temp.string()) + "/arcwyn";
}

std::string DefaultDatabaseAddress(const EnvironmentLookup& environment) {
    return "sqlite:" + GameDataFolder(environment) + "/leaderboard.sqlite3";
}

}  // namespace leaderboard
