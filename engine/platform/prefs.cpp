/*
 * Keeps the preferences as one JSON object in memory, read on first access and written back whole
 * after each change. Reads and writes alike go through Store, which also reloads when the data
 * folder's path has changed. A failed save is only logged, so the new value still holds in memory.
 */
#include "engine/platform/prefs.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace engine {

namespace {
std::optional<nlohmann::json> g_prefs;
std::string g_loadedFrom;

nlohmann::json& Store() {
    if (!g_prefs || g_loadedFrom != Prefs::FilePath()) {
        g_loadedFrom = Prefs::FilePath();
        g_prefs = nlohmann::json::object();
        std::string text;
        if (ReadFile(g_loadedFrom, text) && !text.empty()) {
            // With exceptions off, bad text yields a discarded value, which is not an object. The
            // damaged file stays on disk until the next set or delete replaces it.
            auto parsed = nlohmann::json::parse(text, nullptr, false);
            if (parsed.is_object()) g_prefs = std::move(parsed);
            else Log("preferences file " + g_loadedFrom + " is damaged; starting with empty preferences");
        }
    }
    return *g_prefs;
}

void Save() {
    std::string error;
    if (!WriteFileAtomically(Prefs::FilePath(), Store().dump(2) + "\n", &error)) Log("cannot save preferences: " + error);
}
}  // namespace

namespace Prefs {
std::string FilePath() { return DataFolder() + "/prefs.json"; }

bool HasKey(const std::string& key) { return Store().contains(key); }

int GetInt(const std::string& key, int fallback) {
    const auto& s = Store();
    auto it = s.find(key);
    // A value of another type counts as absent: a stored "3" or 3.0 gives the fallback, although
    // HasKey says true.
    return it != s.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void SetInt(const std::string& key, int value) {
    Store()[key] = value;
    Save();
}

std::string GetString(const std::string& key, const std::string& fallback) {
    const auto& s = Store();
    auto it = s.find(key);
    return it != s.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void SetString(const std::string& key, const std::string& value) {
    Store()[key] = value;
    Save();
}

void DeleteKey(const std::string& key) {
    Store().erase(key);
    Save();
}

void Reload() { g_prefs.reset(); }
}  // namespace Prefs

}  // namespace engine
