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
    std::string include;  // what it names
    std::string why;
};

// Every `#include "folder/..."` in a layered folder under `root` that names a folder of a
// higher layer or a project folder outside the layers (`outsideFolders`). The folders of one
// layer may include each other.
std::vector<Violation> UpwardIncludes(const std::string& root, const Layers& layers,
                                      const std::vector<std::string>& outsideFolders);

// "file:line: #include "x" runs up: why", one per line.
std::string Describe(const std::vector<Violation>& violations);

}  // namespace layer_check
