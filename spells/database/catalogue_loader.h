#pragma once
// Shared loading of the catalogue assets: read "<resources>/<path>.json", parse it, fill a new
// catalogue, keep it for the run. A missing or malformed asset gives null and one log line, so
// Instance() retries on its next call.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "spells/damage_types.h"

namespace Arcwyn::Spells::database {

// `fill(root, catalogue)` reads the records; it may throw on wrong field types.
template <class Catalogue, class Fill>
std::unique_ptr<Catalogue> ParseCatalogue(const std::string& text, std::string* error, Fill fill) {
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        if (!root.is_object()) throw std::runtime_error("the top level is not an object");
        auto catalogue = std::make_unique<Catalogue>();
        fill(root, *catalogue);
        return catalogue;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

template <class Catalogue>
std::unique_ptr<Catalogue> LoadCatalogue(const std::string& path) {
    const auto text = engine::Resources::LoadText(path + ".json");
    if (!text) {
        engine::Log("catalogue " + path + " not found");
        return nullptr;
    }
    std::string error;
    auto catalogue = Catalogue::FromJson(*text, &error);
    if (!catalogue) engine::Log("catalogue " + path + " unreadable: " + error);
    return catalogue;
}

// The loaded catalogue of one kind; empty until loaded, or after Unload.
template <class Catalogue>
std::unique_ptr<Catalogue>& CachedCatalogue() {
    static std::unique_ptr<Catalogue> cache;
    return cache;
}

// The cached catalogue, loaded from `path` when there is none yet.
template <class Catalogue>
Catalogue* CachedOrLoaded(const std::string& path) {
    auto& cache = CachedCatalogue<Catalogue>();
    if (!cache) cache = LoadCatalogue<Catalogue>(path);
    return cache.get();
}

// A damage type given by name under `key` ("Physical" when absent); throws on an unknown name.
inline DamageTypes ReadDamageType(const nlohmann::json& j, const char* key) {
    const std::string name = j.value(key, std::string("Physical"));
    if (const auto type = DamageTypeFromName(name)) return *type;
    throw std::runtime_error("unknown damage type \"" + name + "\"");
}

}  // namespace Arcwyn::Spells::database
