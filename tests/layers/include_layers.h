#pragma once
// The include check: which quoted includes of the game's sources run up its layers.
#include <string>
#include <vector>

namespace layer_check {

// The layers bottom to top, each a list of top-level folders ("spells,characters").
using Layers = std::vector<std::vector<std::string>>;

// Reads the build's layer list (ARCWYN_LAYERS of the top-level CMakeLists.txt, joined with
// "|"): entries "folders:library", the folders of one layer separated by ",".
Layers ParseLayers(const std::string& list);

struct Violation {
    std::string file;     // relative to the source root
    int line = 0;
    std::string what;     // `#include "x"`, or the word named
    std::string why;
};

// Every `#include "folder/..."` in a layered folder under `root` that names a folder of a
// higher layer or a project folder outside the layers (`outsideFolders`). A folder may be
// nested ("engine/core"): a path belongs to the longest layered folder it lies in. The folders
// of one layer may include each other.
std::vector<Violation> UpwardIncludes(const std::string& root, const Layers& layers,
                                      const std::vector<std::string>& outsideFolders);

// Every include, in the `scanned` folders, of a file in one of the platform's `sides`
// ("engine/platform/web") from a file outside that side: a side is reached through its
// interface only.
std::vector<Violation> IncludesOfSides(const std::string& root, const std::vector<std::string>& scanned,
                                       const std::vector<std::string>& sides);

// Every line of the `scanned` folders' sources, outside the `allowed` folders, that names `word`.
std::vector<Violation> MentionsOutside(const std::string& root, const std::vector<std::string>& scanned,
                                       const std::string& word, const std::vector<std::string>& allowed);

// "file:line: what why", one per line.
std::string Describe(const std::vector<Violation>& violations);

}  // namespace layer_check
