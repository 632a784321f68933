/*
 * Checks what the game keeps on or reads from disk, along with its random numbers and identifiers.
 * The data folder, the loaded preferences and the resource root are shared by the whole process,
 * so the preference tests first point the folder at a fresh temporary one and then call
 * Prefs::Reload, which drops what an earlier test had loaded. Resource tests put the old root back
 * when they finish. Forked children stand in for an earlier run of the game and for one that dies
 * while writing.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

// Ignores a failed read and returns an empty string, so a missing file shows up as a mismatch in
// the comparison that follows.
std::string Slurp(const std::string& path) {
    std::string s;
    ReadFile(path, s);
    return s;
}

TEST(Prefs, SurviveANewProcess) {
    const std::string dir = testing_support::MakeTempDir("prefs");
    const pid_t child = fork();
    if (child == 0) {
        SetDataFolder(dir);
        Prefs::Reload();
        Prefs::SetInt("AppStarts", 6);
        Prefs::SetString("never", "true");
        // _exit skips static destructors and exit handlers, so the values reach the parent only if
        // each Set had already written them to disk.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    SetDataFolder(dir);
    // The child changed its own copy of memory, so what the parent sees after this reload can only
    // have come from the file.
    Prefs::Reload();
    EXPECT_TRUE(Prefs::HasKey("AppStarts"));
    EXPECT_EQ(Prefs::GetInt("AppStarts"), 6);
    EXPECT_EQ(Prefs::GetString("never"), "true");
    EXPECT_FALSE(Prefs::HasKey("later"));
}

TEST(Prefs, ACrashDuringAWriteLeavesTheOldFileWhole) {
    const std::string dir = testing_support::MakeTempDir("prefs-crash");
    SetDataFolder(dir);
    Prefs::Reload();
    Prefs::SetInt("AppStarts", 1);
    const std::string before = Slurp(Prefs::FilePath());
    // A process that dies in the middle of writing: it has written half of a new temporary file.
    const pid_t child = fork();
    if (child == 0) {
        std::ofstream tmp(dir + "/.write-" + std::to_string(getpid()) + "-0.tmp");
        tmp << "{\"AppStarts\": 9";
        // The flush is needed because _exit does not run the stream's destructor, and the
        // half-written text would otherwise stay in its buffer.
        tmp.flush();
        _exit(9);  // no rename ever happens
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(Slurp(Prefs::FilePath()), before);
    // The leftover temporary file is still in the folder, and loading must pass it by and read the
    // whole old file.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("AppStarts"), 1);
}

// A file that cannot be the preferences is kept aside, never lost and never read whole, and
// the game goes on with the defaults; a second one does not replace the first kept.
TEST(Prefs, ADamagedHugeOrDeepFileIsKeptAsideAndTheDefaultsUsed) {
    std::string deep;  // 10,000 levels in 20 KB: written back indented, it would take 200 MB
    for (int i = 0; i < 10000; ++i) deep += "{\"a\":";
    deep += "1" + std::string(10000, '}');
    // A sparseSize other than 0 means the file is made by stretching it to that size, and content
    // is not used.
    struct Case { std::string what, content; uintmax_t sparseSize; };
    for (const Case& c : std::vector<Case>{
             {"not JSON", "{not json", 0},
             {"no object", "[1, 2]", 0},
             {"too deep", deep, 0},
             {"deep inside a key", "{\"AppStarts\": 3, \"x\": " + std::string(40, '[') + std::string(40, ']') + "}", 0},
             {"too large", "", uintmax_t{200} << 20},  // 200 MB, never read
         }) {
        // A folder of its own for each case keeps the ".damaged" name free, so the numbering of
        // kept files starts afresh.
        const std::string dir = testing_support::MakeTempDir("prefs-bad");
        SetDataFolder(dir);
        const std::string path = dir + "/prefs.json";
        if (c.sparseSize) {
            std::ofstream(path) << "{";
            // Growing the file this way adds zero bytes without writing them, so file systems that
            // support holes need hardly any disk space for it.
            std::filesystem::resize_file(path, c.sparseSize);
        } else {
            std::ofstream(path, std::ios::binary) << c.content;
        }
        LogCapture log;
        Prefs::Reload();
        // The case that is deep inside a key also holds a readable AppStarts of 3. Its absence
        // shows that a bad file is refused as a whole, not used for the parts that could be read.
        EXPECT_FALSE(Prefs::HasKey("AppStarts")) << c.what;
        ASSERT_TRUE(std::filesystem::exists(path + ".damaged")) << c.what;
        if (c.sparseSize) {
            // Only the size is compared, since reading the content back would load all 200 MB.
            EXPECT_EQ(std::filesystem::file_size(path + ".damaged"), c.sparseSize);
        } else {
            EXPECT_EQ(Slurp(path + ".damaged"), c.content) << c.what;
        }
        // The log line has to name the file that was kept, so a player's lost settings can be
        // found from the log.
        const std::string kept = "kept as " + path + ".damaged, starting with the defaults";
        EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                                [&](const std::string& line) { return line.find(kept) != std::string::npos; }))
            << c.what;
        Prefs::SetInt("AppStarts", 2);
        // The first write after the damage makes a new small file; anything near the old size
        // would mean that refused content had been carried over.
        EXPECT_LT(std::filesystem::file_size(path), 100u) << c.what;
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("AppStarts"), 2) << c.what;
        // Damaged again: kept beside the first.
        std::ofstream(path) << "{not json either";
        Prefs::Reload();
        EXPECT_FALSE(Prefs::HasKey("AppStarts"));
        // The first kept file holds the name ".damaged", so the next one gets a number instead of
        // overwriting it.
        EXPECT_EQ(Slurp(path + ".damaged.2"), "{not json either") << c.what;
    }
}

TEST(Prefs, NumbersBeyondAnIntReadAsTheNearestAndCountersStopAtTheTop) {
    const std::string dir = testing_support::MakeTempDir("prefs-big");
    SetDataFolder(dir);
    // "huge" is the largest unsigned 64-bit number. Read through a signed 64-bit type it would
    // become -1, so it has to be clamped as unsigned.
    std::ofstream(dir + "/prefs.json") << R"({"big": 99999999999, "small": -99999999999, "huge": 18446744073709551615,
                                            "top": 2147483647, "text": "7"})";
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("big"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int has no
    // literal of its own.
    EXPECT_EQ(Prefs::GetInt("small"), -2147483647 - 1);
    EXPECT_EQ(Prefs::GetInt("huge"), 2147483647);
    EXPECT_EQ(Prefs::Increment("top"), 2147483647) << "saturates, never wraps";
    // The stored value is already beyond an int: it is first read as the nearest int, and the
    // increment then stops there.
    EXPECT_EQ(Prefs::Increment("big"), 2147483647);
    EXPECT_EQ(Prefs::Increment("text"), 1) << "no number: counted from nothing";
    EXPECT_EQ(Prefs::Increment("absent"), 1);
    EXPECT_EQ(Prefs::Increment("absent"), 2);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("top"), 2147483647);
}

// The order is by bytes: "c-13.xml" comes before "c-133.xml" because '.' sorts below '3'. A
// locale's order that skips punctuation could turn the two around.
TEST(DataFolder, ListsMatchingFilesDirectlyInTheFolderByName) {
    const std::string dir = testing_support::MakeTempDir("list");
    for (const char* name : {"m.xml", "a.xml", "z.xml", "b.txt", "c-133.xml", "c-13.xml"}) std::ofstream(dir + "/" + name) << "x";
    std::filesystem::create_directories(dir + "/sub");
    std::ofstream(dir + "/sub/c.xml") << "x";
    const auto files = ListFiles(dir, "*.xml");
    const std::vector<std::string> expected = {dir + "/a.xml", dir + "/c-13.xml", dir + "/c-133.xml", dir + "/m.xml",
                                               dir + "/z.xml"};
    EXPECT_EQ(files, expected);
}

TEST(DataFolder, ReadingAFolderOrAMissingFileFails) {
    const std::string dir = testing_support::MakeTempDir("read");
    std::string out = "untouched";
    // On Linux a folder can be opened for reading and fails only at the read, so checking the open
    // alone would take it for an empty file.
    EXPECT_FALSE(ReadFile(dir, out));
    EXPECT_FALSE(ReadFile(dir + "/missing", out));
    EXPECT_EQ(out, "untouched");
    std::ofstream(dir + "/empty");
    // An empty file is a success and clears the old text, which lets callers tell it from a
    // missing one, where the output is left alone.
    EXPECT_TRUE(ReadFile(dir + "/empty", out));
    EXPECT_EQ(out, "");
}

TEST(Resources, MissingAndMalformedAssetsNameTheirPath) {
    const std::string dir = testing_support::MakeTempDir("res");
    // The root is shared by the process, so it is saved here and restored at the end for the tests
    // that follow.
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(dir);
    std::filesystem::create_directories(dir + "/Database");
    std::ofstream(dir + "/Database/Bad.json") << "[1, 2";
    std::ofstream(dir + "/Database/Good.json") << "{\"a\": 1}";
    std::string error;
    EXPECT_FALSE(Resources::LoadJson("Database/Missing", &error));
    // Callers pass the path without its extension, but the error must name the real file, with
    // ".json" added.
    EXPECT_NE(error.find("Database/Missing.json"), std::string::npos) << error;
    EXPECT_FALSE(Resources::LoadJson("Database/Bad", &error));
    EXPECT_NE(error.find("Database/Bad.json"), std::string::npos) << error;
    auto good = Resources::LoadJson("Database/Good", &error);
    // Stops the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(good);
    EXPECT_EQ((*good)["a"], 1);
    Resources::SetRoot(oldRoot);
}

TEST(Resources, TextAssetsComeInAStableOrder) {
    const std::string dir = testing_support::MakeTempDir("texts");
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(dir);
    std::filesystem::create_directories(dir + "/xmls");
    // The files are made out of order and each holds its own name, so a text paired with the wrong
    // path would be noticed.
    for (const char* n : {"b~2.xml", "a~1.xml", "b~1.xml"}) std::ofstream(dir + "/xmls/" + n) << n;
    const auto all = Resources::LoadAllText("xmls");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].path, "xmls/a~1.xml");
    EXPECT_EQ(all[1].path, "xmls/b~1.xml");
    EXPECT_EQ(all[2].text, "b~2.xml");
    Resources::SetRoot(oldRoot);
}

TEST(Settings, EnvironmentOverridesTheFile) {
    // With no variable set, the value must come from the settings file. This first read also means
    // that an answer remembered from it would fail the override check below.
    EXPECT_FALSE(Setting("leaderboard_url").empty());
    setenv("ARCWYN_LEADERBOARD_URL", "https://example.invalid/wp-json/leaderboard/v1/", 1);
    EXPECT_EQ(Setting("leaderboard_url"), "https://example.invalid/wp-json/leaderboard/v1/");
    // Removed again because the environment belongs to the whole process and would override the
    // setting in later tests too.
    unsetenv("ARCWYN_LEADERBOARD_URL");
    EXPECT_EQ(Setting("no_such_key", "fallback"), "fallback");
}

TEST(Random, SeededRangesRepeatAndStayInBounds) {
    Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 5));
    Random::Seed(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 5), first[static_cast<size_t>(i)]);
    // The upper end is exclusive: Range(0, 5) gives 0 to 4. An empty range such as (3, 3) returns
    // its lower end.
    for (int v : first) EXPECT_TRUE(v >= 0 && v < 5);
    EXPECT_EQ(Random::Range(3, 3), 3);
}

TEST(Identifiers, GuidIs32LowercaseHexAndFileTimeIsSince1601) {
    const std::string g = NewGuidHex();
    ASSERT_EQ(g.size(), 32u);
    for (char c : g) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << g;
    EXPECT_NE(NewGuidHex(), g);
    // 2020-01-01 as a file time is 132223104000000000.
    EXPECT_GT(LocalFileTime(), 132223104000000000LL);
}

}  // namespace
