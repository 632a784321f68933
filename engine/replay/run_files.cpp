/*
 * One process-wide list of name patterns decides both which files Read takes into a recording and
 * which names LayOutRunFiles accepts from one.
 */
#include "engine/replay/run_files.h"

#include <algorithm>

#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"

namespace engine {

namespace {

std::vector<std::string>& Patterns() {
    // Being local to the function, the list exists as soon as the first static CarriedFiles
    // registers, whatever the order of initialization, and outlives it.
    static std::vector<std::string> patterns = {"prefs.json"};
    return patterns;
}

// A line of a recording holds a file at most this large (its %-escapes may triple it).
constexpr size_t kLargestCarriedFile = 256 * 1024;

}  // namespace

CarriedFiles::CarriedFiles(std::string pattern) : pattern_(std::move(pattern)) { Patterns().push_back(pattern_); }

CarriedFiles::~CarriedFiles() {
    auto& patterns = Patterns();
    // Removes a single entry, so a pattern registered twice stays covered until both objects are
    // gone.
    if (const auto it = std::find(patterns.begin(), patterns.end(), pattern_); it != patterns.end()) patterns.erase(it);
}

bool CarriedFiles::Covers(const std::string& name) {
    for (const std::string& pattern : Patterns())
        if (NameMatches(name, pattern)) return true;
    return false;
}

std::vector<std::pair<std::string, std::string>> CarriedFiles::Read(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> paths;
    for (const std::string& pattern : Patterns())
        for (std::string& path : ListFiles(folder, pattern)) paths.push_back(std::move(path));
    // A file matching two patterns is listed twice; unique drops only neighbours, hence the sort
    // first.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const std::string& path : paths) {
        std::string content;
        if (!ReadFile(path, content) || content.empty() || content.size() > kLargestCarriedFile) continue;
        // Cuts off the folder and its slash: with folder "data", "data/prefs.json" becomes
        // "prefs.json".
        files.emplace_back(path.substr(folder.size() + 1), std::move(content));
    }
    return files;
}

bool LayOutRunFiles(const RunScript& script, const std::string& folder, std::string& why) {
    for (const auto& [name, content] : script.files) {
        if (!CarriedFiles::Covers(name)) {
            why = "the recording carries a file the game does not read: " + name;
            return false;
        }
        std::string error;
        if (!WriteFileAtomically(folder + "/" + name, content, &error)) {
            why = "cannot lay out " + name + ": " + error;
            return false;
        }
    }
    // Reached only when every file is written; the folder is switched before the reload so that
    // the preferences come from it.
    SetDataFolder(folder);
    Prefs::Reload();
    return true;
}

}  // namespace engine
