/*
 * Finds files under one resources folder and reads them as JSON, as text or as a whole tree. The
 * folder is chosen on first use and kept in g_root, which every path here is built from. Setting
 * sits on top: it looks in the environment first, then in a copy of settings.json kept for as long
 * as the root stays the same.
 */
#include "engine/platform/resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/platform/data_folder.h"

#ifndef ARCWYN_DEFAULT_RESOURCES
#define ARCWYN_DEFAULT_RESOURCES "resources"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string g_root;
const ProcessReset kResetRoot{"resources root", [] { g_root.clear(); }};  // from the environment again
}

namespace Resources {
const std::string& Root() {
    // Empty means not chosen yet, so SetRoot("") makes the next call choose again. A variable that
    // is set but empty counts as absent.
    if (g_root.empty()) {
        const char* env = std::getenv("ARCWYN_RESOURCES");
        g_root = env && *env ? env : ARCWYN_DEFAULT_RESOURCES;
    }
    return g_root;
}

void SetRoot(const std::string& path) { g_root = path; }

std::string PathOf(const std::string& relative) { return Root() + "/" + relative; }

std::optional<nlohmann::json> LoadJson(const std::string& path, std::string* error) {
    const std::string file = PathOf(path + ".json");
    std::string text;
    if (!ReadFile(file, text)) {
        if (error) *error = "missing resource " + file;
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = "malformed resource " + file + ": " + e.what();
        return std::nullopt;
    }
}

std::vector<TextAsset> LoadAllText(const std::string& folder) {
    std::vector<TextAsset> out;
    const fs::path base = fs::path(Root());
    const fs::path dir = base / folder;
    std::error_code ec;
    // With the error code a missing folder gives an empty list instead of an exception, and an
    // error midway ends the listing with what was found so far.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;  // a file removed while the folder is listed is skipped
        if (!it->is_regular_file(entryError)) continue;
        TextAsset a;
        // Lexically: the listing's paths start with the folder's (fs::relative would look up
        // every part of both on the disk).
        a.path = it->path().lexically_relative(base).generic_string();
        if (ReadFile(it->path().string(), a.text)) out.push_back(std::move(a));
    }
    // The file system lists entries in no fixed order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end(), [](const TextAsset& x, const TextAsset& y) { return x.path < y.path; });
    return out;
}

std::optional<std::string> LoadText(const std::string& relative) {
    std::string text;
    if (!ReadFile(PathOf(relative), text)) return std::nullopt;
    return text;
}
}  // namespace Resources

std::string Setting(const std::string& key, const std::string& fallback) {
    std::string env = "ARCWYN_" + key;
    std::transform(env.begin(), env.end(), env.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Read on every call, ahead of the cached file, so a changed variable takes effect at once.
    if (const char* v = std::getenv(env.c_str()); v && *v) return v;
    static std::optional<nlohmann::json> settings;
    static std::string loadedFrom;
    // A failed load is kept as an empty object, so its error is logged once per root and not on
    // every call.
    if (!settings || loadedFrom != Resources::Root()) {
        loadedFrom = Resources::Root();
        std::string error;
        settings = Resources::LoadJson("settings", &error);
        if (!settings) {
            Log(error);
            settings = nlohmann::json::object();
        }
    }
    auto it = settings->find(key);
    if (it == settings->end()) return fallback;
    // A value that is not a string comes back as its JSON text: 5 as "5", true as "true".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace engine
