#pragma once
// Shared loading of the catalogue assets: read "<resources>/<path>.json", parse it, fill a new
// catalogue. A missing or malformed asset gives null and one log line, so Instance() retries
// on its next call.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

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

}  // namespace Arcwyn::Spells::database
