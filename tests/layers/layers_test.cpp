/*
 * Holds the real source tree to its layer order and checks the checker itself. The first test
 * reads the layer list and source path that the build passes in as macros; the others use a
 * made-up list and a small temporary tree whose violations are known.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/layers/include_layers.h"
#include "tests/support/test_support.h"

namespace layer_check {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kOutside = {"tests", "tools", "bench", "server"};

TEST(Layers, IncludesRunDownOnly) {
    const Layers layers = ParseLayers(ARCWYN_LAYERS);
    // An empty or misread list would yield no violations and let the test pass, so the list's
    // shape is checked first.
    ASSERT_GE(layers.size(), 3u);
    ASSERT_EQ(layers.front(), std::vector<std::string>{"engine"});
    const std::vector<Violation> upward = UpwardIncludes(ARCWYN_SOURCE_DIR, layers, kOutside);
    EXPECT_TRUE(upward.empty()) << Describe(upward);
}

TEST(Layers, ReadsTheLayerListOfTheBuild) {
    const Layers layers = ParseLayers("engine:arcwyn_engine|spells,characters:arcwyn_sc|app:arcwyn");
    const Layers expected = {{"engine"}, {"spells", "characters"}, {"app"}};
    EXPECT_EQ(layers, expected);
}

// A small tree with one include of each kind.
TEST(Layers, NamesTheFileAndLineOfEveryIncludeThatRunsUp) {
    const fs::path root = testing_support::MakeTempDir("layers");
    const auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("engine/core/a.h", "#pragma once\n#include <vector>\n#include \"engine/core/b.h\"\n#include \"modes/m.h\"\n");
    write("spells/s.cpp", "#include \"characters/c.h\"\n#include \"engine/core/a.h\"\n");
    write("characters/c.h", "#include \"spells/s.h\"\n  #  include \"tests/support/x.h\"\n");
    // Neither the header without a folder nor the commented include of ui/ may be reported.
    write("modes/m.h", "#include \"spells/s.h\"\n#include \"httplib.h\"\n// #include \"ui/u.h\" mentioned\n");
    // tools/ has no layer, so its files are not scanned, although naming tools/ from a layered
    // folder would be reported.
    write("tools/t.cpp", "#include \"modes/m.h\"\n");

    const Layers layers = ParseLayers("engine:e|spells,characters:sc|modes:m|ui:u");
    const std::vector<Violation> found = UpwardIncludes(root.string(), layers, kOutside);
    // Folders are visited in alphabetical order, not layer order, so characters/ comes before
    // engine/.
    EXPECT_EQ(Describe(found),
              "characters/c.h:2: #include \"tests/support/x.h\" runs up: tests/ is outside the game's layers\n"
              "engine/core/a.h:4: #include \"modes/m.h\" runs up: modes/ is a higher layer than engine/\n");
    fs::remove_all(root);
}

}  // namespace
}  // namespace layer_check
