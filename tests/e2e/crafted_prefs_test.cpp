// The real executable on a data folder whose preferences file was crafted: nested ten thousand
// levels deep, two hundred megabytes large, or holding a counter at the largest int. The menu
// saves the preferences at every trip to the background; the game keeps running, keeps the
// crafted file aside and writes a small one of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/test_support.h"

using testing_support::GameProgram;
using testing_support::GameRun;
using testing_support::RunGame;

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The menu, sent to the background and back twice, as a phone does.
std::string MenuWithPauses(const std::string& folder) {
    const std::string path = folder + "/menu-pauses.txt";
    std::ofstream(path) << "# arcwyn recording\nseed 1\nscene Menu\nframe 1 screen 1280 720 96\n"
                           "frame 3 app pause\nframe 4 app resume\nframe 6 app pause\nframe 7 app resume\nframes 12\n";
    return path;
}

}  // namespace

TEST(CraftedPrefs, TheGameRunsOnKeepsTheFileAsideAndSavesASmallOne) {
    std::string nested;
    for (int i = 0; i < 10000; ++i) nested += "{\"a\":";
    nested += "1" + std::string(10000, '}');
    struct Case { std::string what, content; uintmax_t sparseSize; };
    for (const Case& c : std::vector<Case>{{"nested 10,000 levels", nested, 0},
                                           {"200 MB", "", uintmax_t{200} << 20}}) {
        const std::string data = testing_support::MakeTempDir("crafted-prefs");
        const std::string prefs = data + "/prefs.json";
        if (c.sparseSize) {
            std::ofstream(prefs) << "{\"AppStarts\": 1, \"pad\": \"";
            std::filesystem::resize_file(prefs, c.sparseSize);
        } else {
            std::ofstream(prefs, std::ios::binary) << c.content;
        }
        const GameRun run = RunGame(GameProgram(), "--headless --input " + MenuWithPauses(data) + " --data-dir " + data);
        EXPECT_TRUE(run.exited) << c.what;
        EXPECT_EQ(run.exitCode, 0) << c.what;
        ASSERT_TRUE(std::filesystem::exists(prefs + ".damaged")) << c.what;
        if (c.sparseSize) {
            EXPECT_EQ(std::filesystem::file_size(prefs + ".damaged"), c.sparseSize);
        } else {
            EXPECT_EQ(Contents(prefs + ".damaged"), c.content) << c.what;
        }
        EXPECT_LT(std::filesystem::file_size(prefs), 200u) << c.what << ": " << Contents(prefs);
        EXPECT_NE(Contents(prefs).find("\"AppStarts\": 4"), std::string::npos) << "counted from the defaults";
    }
}

TEST(CraftedPrefs, ACounterAtTheLargestIntStaysThere) {
    const std::string data = testing_support::MakeTempDir("crafted-prefs");
    std::ofstream(data + "/prefs.json") << "{\"AppStarts\": 2147483647}";
    const GameRun run = RunGame(GameProgram(), "--headless --input " + MenuWithPauses(data) + " --data-dir " + data);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(Contents(data + "/prefs.json").find("\"AppStarts\": 2147483647"), std::string::npos)
        << Contents(data + "/prefs.json");
    EXPECT_FALSE(std::filesystem::exists(data + "/prefs.json.damaged"));
    const std::string log = Contents(data + "/arcwyn.log");
    EXPECT_NE(log.find("Quiting2147483647"), std::string::npos) << log;
    EXPECT_EQ(log.find("Quiting-2147483648"), std::string::npos) << log;
}
