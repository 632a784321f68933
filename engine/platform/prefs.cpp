#include "engine/platform/prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace engine {

namespace {
std::optional<nlohmann::json> g_prefs;
std::string g_loadedFrom;
// Cleared when a damaged file could not be moved aside: it is then left alone, not overwritten.
bool g_mayWrite = true;

// The preferences read from `text`, or nullopt with the reason: no JSON object, or nested
// deeper than Prefs::kMaxDepth (values that deep are dropped while reading, so that a crafted
// file costs no more than its size).
std::optional<nlohmann::json> Parse(const std::string& text, std::string& reason) {
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t bounded = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                 nlohmann::json&) {
        if (depth > Prefs::kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    auto parsed = nlohmann::json::parse(text, bounded, false);
    if (tooDeep) reason = "nested deeper than " + std::to_string(Prefs::kMaxDepth) + " levels";
    else if (!parsed.is_object()) reason = "no JSON object";
    if (!reason.empty()) return std::nullopt;
    return parsed;
}

// A file that cannot be the preferences is kept aside, as a damaged player file is, and the
// game starts with the defaults.
void SetAside(const std::string& path, const std::string& reason) {
    std::string error;
    const std::string aside = SetDamagedFileAside(path, error);
    if (aside.empty()) {
        g_mayWrite = false;
        Log("preferences file " + path + " is damaged (" + reason + ") and cannot be moved aside: " + error +
            "; starting with the defaults and leaving it as it is");
        return;
    }
    Log("preferences file " + path + " is damaged (" + reason + "); kept as " + aside + ", starting with the defaults");
}

nlohmann::json& Store() {
    if (!g_prefs || g_loadedFrom != Prefs::FilePath()) {
        g_loadedFrom = Prefs::FilePath();
        g_prefs = nlohmann::json::object();
        g_mayWrite = true;
        std::error_code ec;
        const bool exists = std::filesystem::exists(g_loadedFrom, ec);
        const uintmax_t size = exists ? std::filesystem::file_size(g_loadedFrom, ec) : 0;
        std::string text, reason;
        if (exists && !ec && size > Prefs::kMaxFileBytes) {
            // Refused unread: reading it whole would cost its size and more.
            SetAside(g_loadedFrom, std::to_string(size) + " bytes, more than the " + std::to_string(Prefs::kMaxFileBytes) +
                                       " preferences may hold");
        } else if (exists && ReadFile(g_loadedFrom, text) && !text.empty()) {
            if (auto parsed = Parse(text, reason)) g_prefs = std::move(*parsed);
            else SetAside(g_loadedFrom, reason);
        }
    }
    return *g_prefs;
}

void Save() {
    if (!g_mayWrite) {
        Log("preferences are not saved: " + Prefs::FilePath() + " is left as it is");
        return;
    }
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
    if (it == s.end() || !it->is_number_integer()) return fallback;
    // A number beyond an int (written by hand, or by another build) reads as the nearest int.
    if (it->is_number_unsigned()) return static_cast<int>(std::min<uint64_t>(it->get<uint64_t>(), INT_MAX));
    return static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), INT_MIN, INT_MAX));
}

int Increment(const std::string& key) {
    const int next = HasKey(key) ? GetInt(key) : 0;
    const int value = next == INT_MAX ? INT_MAX : next + 1;
    SetInt(key, value);
    return value;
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

void Reload() {
    g_prefs.reset();
    g_mayWrite = true;
}
}  // namespace Prefs

}  // namespace engine
