/*
 * Finds includes that point from a lower layer of the source tree to a higher one, or out of the
 * layers altogether. ParseLayers turns the build's text into an ordered list, UpwardIncludes gives
 * each folder its position in that list as a rank and scans the files line by line, and Describe
 * prints what was found. The check reads text and does not run the preprocessor, so an include
 * inside a disabled #if block counts too.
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

// Empty parts are dropped, so a doubled or trailing separator adds no nameless layer or folder.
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
    // The library after the colon is cut off: "spells,characters:arcwyn_sc" becomes the layer
    // {spells, characters}. An entry without a colon is kept whole.
    for (const std::string& entry : Split(list, '|')) layers.push_back(Split(entry.substr(0, entry.find(':')), ','));
    return layers;
}

std::vector<Violation> UpwardIncludes(const std::string& root, const Layers& layers,
                                      const std::vector<std::string>& outsideFolders) {
    std::map<std::string, size_t> rank;
    for (size_t i = 0; i < layers.size(); ++i)
        for (const std::string& folder : layers[i]) rank[folder] = i;
    // The pattern is anchored to the start of the line, so a commented-out include does not match.
    // It also needs a slash, so "httplib.h" is passed over.
    const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");

    std::vector<Violation> found;
    for (const auto& [folder, own] : rank) {
        const fs::path dir = fs::path(root) / folder;
        if (!fs::is_directory(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
        // Directory iteration has no fixed order; sorting keeps the report the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string target = m[1];
                std::string why;
                if (const auto it = rank.find(target); it != rank.end()) {
                    // Equal ranks pass, which lets folders of one layer include each other.
                    if (it->second > own) why = target + "/ is a higher layer than " + folder + "/";
                } else if (std::find(outsideFolders.begin(), outsideFolders.end(), target) != outsideFolders.end()) {
                    why = target + "/ is outside the game's layers";
                }
                if (why.empty()) continue;
                // The match ends at the closing quote, so cutting from the first quote leaves the
                // quoted name with both its quotes.
                const std::string name = m[0].str().substr(m[0].str().find('"'));
                found.push_back({fs::relative(file, root).string(), number, name, why});
            }
        }
    }
    return found;
}

std::string Describe(const std::vector<Violation>& violations) {
    std::string out;
    for (const Violation& v : violations)
        out += v.file + ":" + std::to_string(v.line) + ": #include " + v.include + " runs up: " + v.why + "\n";
    return out;
}

}  // namespace layer_check
