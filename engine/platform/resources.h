#pragma once
// Game resources under the resources folder: typed JSON assets by path ("Database/Spells"),
// every text resource under a folder ("xmls/") in a stable order, and files by path.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

namespace Resources {
// The resources folder: ARCWYN_RESOURCES, else the folder the build was made from.
const std::string& Root();
void SetRoot(const std::string& path);
std::string PathOf(const std::string& relative);

// Loads "<root>/<path>.json"; on a missing or malformed file returns nothing and sets `error`
// to a message naming the path.
std::optional<nlohmann::json> LoadJson(const std::string& path, std::string* error = nullptr);

struct TextAsset {
    std::string path;  // relative to the root, as "xmls/Circle~1.xml"
    std::string text;
};
// Every file under the folder (recursively), sorted by relative path.
std::vector<TextAsset> LoadAllText(const std::string& folder);
std::optional<std::string> LoadText(const std::string& relative);
}  // namespace Resources

// Settings outside scenes and catalogues: resources/settings.json, each key overridable by the
// environment variable ARCWYN_ followed by the key in upper case (leaderboard_url ->
// ARCWYN_LEADERBOARD_URL).
std::string Setting(const std::string& key, const std::string& fallback = "");

}  // namespace engine
