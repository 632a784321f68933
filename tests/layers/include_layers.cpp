/*
 * Scans source files as plain text, line by line, for includes and words that break the folder
 * rules, without running a preprocessor. The scans share one path: walk the folders under the
 * root, turn each file into a path relative to that root, and compare this path and the include
 * text with folder names. An include is therefore judged by its spelling, and the file it names
 * need not exist. Breaches come back as a list, which one function turns into text, so an empty
 * list means that nothing was found.
 */
#include "tests/layers/include_layers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace layer_check {

namespace fs = std::filesystem;

namespace {

// Drops empty parts, so "a,,b" gives two parts and an empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h";
}

}  // namespace

Layers ParseLayers(const std::string& list) {
    Layers layers;
    // Cuts the library name off before splitting: "spells,characters:arcwyn_sc" is cut at 17 and
    // gives two folders. An entry with no colon is kept whole, since substr then takes everything.
    for (const std::string& entry : Split(list, '|')) layers.push_back(Split(entry.substr(0, entry.find(':')), ','));
    return layers;
}

namespace {

// Every source file under `dir`, sorted.
std::vector<fs::path> SourcesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    // The iterator would throw on a missing folder; a layer with no folder on disk just has no
    // files.
    if (!fs::is_directory(dir)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    // Directory iteration has no fixed order, so sorting keeps the reports the same on every
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Calls `visit(line number, included path, "\"path\"")` for every quoted include of `file`.
template <class Visit>
void ForEachInclude(const fs::path& file, Visit&& visit) {
    // Anchored at the line start, so an include after "//" is not matched, nor is one in angle
    // brackets.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        // The match may begin with odd spacing such as "  #  include"; cutting at the first quote
        // keeps only the quoted path for the report.
        if (std::regex_search(line, m, include)) visit(number, m[1].str(), m[0].str().substr(m[0].str().find('"')));
    }
}

// The added slash stops "engine/core" from claiming "engine/core_x/a.h".
bool IsUnder(const std::string& path, const std::string& folder) { return path.rfind(folder + "/", 0) == 0; }

}  // namespace

std::vector<Violation> UpwardIncludes(const std::string& root, const Layers& layers,
                                      const std::vector<std::string>& outsideFolders) {
    // Maps a folder to its layer's index, where a larger index is a higher layer. The map's order
    // also sets the report order: by folder name, not by layer.
    std::map<std::string, size_t> rank;
    for (size_t i = 0; i < layers.size(); ++i)
        for (const std::string& folder : layers[i]) rank[folder] = i;
    // The layered folder a path lies in: the longest one it starts with ("engine/core").
    const auto folderOf = [&](const std::string& path) -> std::string {
        std::string best;
        for (const auto& [folder, r] : rank)
            if (IsUnder(path, folder) && folder.size() > best.size()) best = folder;
        return best;
    };

    std::vector<Violation> found;
    for (const auto& entry : rank) {
        const std::string& folder = entry.first;  // (named, not bound: lambdas capture them)
        const size_t own = entry.second;
        for (const fs::path& file : SourcesUnder(fs::path(root) / folder)) {
            const std::string relative = fs::relative(file, root).generic_string();
            // With both "engine" and "engine/core" layered, walking "engine" also meets the core
            // files; they are judged only under their own folder's rank.
            if (folderOf(relative) != folder) continue;  // a deeper layer's file
            ForEachInclude(file, [&](int number, const std::string& path, const std::string& name) {
                const std::string target = folderOf(path);
                const std::string top = path.substr(0, path.find('/'));
                std::string why;
                if (!target.empty()) {
                    // The strict comparison lets folders of one layer include each other.
                    if (rank.at(target) > own) why = target + "/ is a higher layer than " + folder + "/";
                } else if (path.find('/') != std::string::npos &&
                           std::find(outsideFolders.begin(), outsideFolders.end(), top) != outsideFolders.end()) {
                    why = top + "/ is outside the game's layers";
                }
                if (!why.empty()) found.push_back({relative, number, "#include " + name, "runs up: " + why});
            });
        }
    }
    return found;
}

std::vector<Violation> IncludesOfSides(const std::string& root, const std::vector<std::string>& scanned,
                                       const std::vector<std::string>& sides) {
    std::vector<Violation> found;
    for (const std::string& folder : scanned) {
        for (const fs::path& file : SourcesUnder(fs::path(root) / folder)) {
            const std::string relative = fs::relative(file, root).generic_string();
            ForEachInclude(file, [&](int number, const std::string& path, const std::string& name) {
                // A file in one side that includes the other side is reported too, as it lies
                // outside the side it names.
                for (const std::string& side : sides)
                    if (IsUnder(path, side) && !IsUnder(relative, side))
                        found.push_back({relative, number, "#include " + name,
                                         "reaches into a platform's side: include its interface in " +
                                             side.substr(0, side.rfind('/')) + "/ instead"});
            });
        }
    }
    return found;
}

std::vector<Violation> MentionsOutside(const std::string& root, const std::vector<std::string>& scanned,
                                       const std::string& word, const std::vector<std::string>& allowed) {
    std::vector<Violation> found;
    for (const std::string& folder : scanned) {
        for (const fs::path& file : SourcesUnder(fs::path(root) / folder)) {
            const std::string relative = fs::relative(file, root).generic_string();
            if (std::any_of(allowed.begin(), allowed.end(), [&](const std::string& a) { return IsUnder(relative, a); }))
                continue;
            std::ifstream in(file);
            int number = 0;
            // A plain substring search, so comments and longer identifiers count as well. A line
            // that holds the word twice is reported once.
            for (std::string line; std::getline(in, line);)
                if (++number; line.find(word) != std::string::npos)
                    found.push_back({relative, number, word, "is named outside the platform's sides"});
        }
    }
    return found;
}

std::string Describe(const std::vector<Violation>& violations) {
    std::string out;
    for (const Violation& v : violations)
        out += v.file + ":" + std::to_string(v.line) + ": " + v.what + " " + v.why + "\n";
    return out;
}

}  // namespace layer_check
