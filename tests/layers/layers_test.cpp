/*
 * Runs the include check on the real source tree, then on small made-up trees whose breaches are
 * known. The tests on the real tree take the layer list and the source root from the macros
 * ARCWYN_LAYERS and ARCWYN_SOURCE_DIR, expect no breach, and print the described ones on failure.
 * The made-up trees are written to a temporary folder and the whole report text is compared, so
 * wording, line numbers and order are all pinned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/layers/include_layers.h"
#include "tests/support/test_support.h"

namespace layer_check {
namespace {

namespace fs = std::filesystem;

// Serves twice: layered code must not include from these folders, and the platform test scans them
// along with the game's own.
const std::vector<std::string> kOutside = {"tests", "tools", "bench", "server"};
// The browser build's macro, spelled so that this file does not name it itself.
const std::string kBrowserMacro = std::string("__") + "EMSCRIPTEN" + "__";

TEST(Layers, IncludesRunDownOnly) {
    const Layers layers = ParseLayers(ARCWYN_LAYERS);
    // With an empty list the check would walk no folder and pass, so the list is tested first.
    // This must also stop the test, because front() needs a first element.
    ASSERT_GE(layers.size(), 3u);
    // Pins the direction of the list: if it were reversed, every rank comparison would flip.
    ASSERT_EQ(layers.front(), std::vector<std::string>{"engine/formats"});
    const std::vector<Violation> upward = UpwardIncludes(ARCWYN_SOURCE_DIR, layers, kOutside);
    EXPECT_TRUE(upward.empty()) << Describe(upward);
}

// Every folder of the engine is one of its layers, so that no engine file escapes the check.
TEST(Layers, EveryEngineFolderIsALayer) {
    std::vector<std::string> layered;
    for (const auto& layer : ParseLayers(ARCWYN_LAYERS))
        for (const std::string& folder : layer) layered.push_back(folder);
    for (const auto& entry : fs::directory_iterator(fs::path(ARCWYN_SOURCE_DIR) / "engine")) {
        if (!entry.is_directory()) continue;
        // Compared by exact name, so each direct subfolder of engine needs an entry of its own; a
        // layer named just "engine" would not cover it.
        const std::string folder = "engine/" + entry.path().filename().string();
        EXPECT_NE(std::find(layered.begin(), layered.end(), folder), layered.end()) << folder << " is in no layer";
    }
}

// What differs between the desktop and the browser lives in the platform's two sides, behind
// the interfaces in engine/platform/; nothing else names the browser build or reaches into a side.
TEST(Layers, PlatformDifferencesStayInThePlatformsSides) {
    const std::vector<std::string> sides = {"engine/platform/desktop", "engine/platform/web"};
    // A folder missing from this list is not scanned, so a new top-level folder has to be added
    // here by hand.
    std::vector<std::string> everything = {"engine", "gesture", "game", "services", "spells", "characters",
                                           "modes", "ui", "scenes", "app"};
    everything.insert(everything.end(), kOutside.begin(), kOutside.end());
    const std::vector<Violation> reached = IncludesOfSides(ARCWYN_SOURCE_DIR, everything, sides);
    EXPECT_TRUE(reached.empty()) << Describe(reached);
    // The sides double as the allowed folders: only files inside them may name the macro.
    const std::vector<Violation> named = MentionsOutside(ARCWYN_SOURCE_DIR, everything, kBrowserMacro, sides);
    EXPECT_TRUE(named.empty()) << Describe(named);
}

TEST(Layers, ReadsTheLayerListOfTheBuild) {
    const Layers layers = ParseLayers("engine:arcwyn_engine|spells,characters:arcwyn_sc|app:arcwyn");
    const Layers expected = {{"engine"}, {"spells", "characters"}, {"app"}};
    EXPECT_EQ(layers, expected);
}

// A small tree with one include of each kind.
TEST(Layers, NamesTheFileAndLineOfEveryIncludeThatRunsUp) {
    const fs::path root = testing_support::MakeTempDir("layers");
    // The parent folders are made first because an ofstream does not create them. The temporary
    // stream closes at the end of its statement, so the text is on disk before the scan reads it.
    const auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("engine/core/a.h", "#pragma once\n#include <vector>\n#include \"engine/core/b.h\"\n#include \"modes/m.h\"\n");
    // Core has rank 1, physics 2 and formats 0, so the first include runs up and the second runs
    // down.
    write("engine/core/w.cpp", "#include \"engine/physics/p.h\"\n#include \"engine/formats/f.h\"\n");
    write("engine/physics/p.h", "#include \"engine/core/a.h\"\n");
    write("spells/s.cpp", "#include \"characters/c.h\"\n#include \"engine/core/a.h\"\n");
    write("characters/c.h", "#include \"spells/s.h\"\n  #  include \"tests/support/x.h\"\n");
    // None of these is reported: spells is lower, "httplib.h" has no folder, and the last line is
    // a comment.
    write("modes/m.h", "#include \"spells/s.h\"\n#include \"httplib.h\"\n// #include \"ui/u.h\" mentioned\n");
    // Tools is in no layer, so its files are never walked and may include anything.
    write("tools/t.cpp", "#include \"modes/m.h\"\n");

    const Layers layers =
        ParseLayers("engine/formats:f|engine/core:c|engine/physics:p|spells,characters:sc|modes:m|ui:u");
    const std::vector<Violation> found = UpwardIncludes(root.string(), layers, kOutside);
    EXPECT_EQ(Describe(found),
              "characters/c.h:2: #include \"tests/support/x.h\" runs up: tests/ is outside the game's layers\n"
              "engine/core/a.h:4: #include \"modes/m.h\" runs up: modes/ is a higher layer than engine/core/\n"
              "engine/core/w.cpp:1: #include \"engine/physics/p.h\" runs up: engine/physics/ is a higher layer than "
              "engine/core/\n");
    fs::remove_all(root);
}

TEST(Layers, NamesWhatReachesIntoAPlatformSide) {
    const fs::path root = testing_support::MakeTempDir("sides");
    const auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("engine/platform/haptics.cpp", "#include \"engine/platform/haptics_device.h\"\n#ifdef " + kBrowserMacro + "\n");
    // Inside the web side both the side's own header and the macro are allowed.
    write("engine/platform/web/haptics_device.cpp", "#include \"engine/platform/web/js.h\"\n#ifdef " + kBrowserMacro + "\n");
    // The platform test scans the tests folder too, yet this line is not taken for an include
    // there, because it does not start with one.
    write("app/main.cpp", "#include \"engine/platform/desktop/http_curl.h\"\n");
    const std::vector<std::string> sides = {"engine/platform/desktop", "engine/platform/web"};
    EXPECT_EQ(Describe(IncludesOfSides(root.string(), {"engine", "app"}, sides)),
              "app/main.cpp:1: #include \"engine/platform/desktop/http_curl.h\" reaches into a platform's side: include "
              "its interface in engine/platform/ instead\n");
    EXPECT_EQ(Describe(MentionsOutside(root.string(), {"engine", "app"}, kBrowserMacro, sides)),
              "engine/platform/haptics.cpp:2: " + kBrowserMacro + " is named outside the platform's sides\n");
    fs::remove_all(root);
}

}  // namespace
}  // namespace layer_check
