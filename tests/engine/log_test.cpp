// The diagnostic log's bounds: long lines are cut, the file rotates keeping one old file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

std::string Contents(const std::string& path) {
    std::string s;
    EXPECT_TRUE(ReadFile(path, s)) << path;
    return s;
}

// Logs to a file in a fresh folder while it lives.
struct LogFile {
    std::string path = testing_support::MakeTempDir("log") + "/arcwyn.log";
    LogFile() {
        SetLogToStderr(false);
        SetLogFile(path);
    }
    ~LogFile() { SetLogFile(""); }
};

}  // namespace

TEST(Log, LongLinesAreCutOnACharacterBoundaryEverywhere) {
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    struct Case {
        const char* what;
        std::string line;
        std::string logged;
    };
    const std::string atLimit(kLogLineMaxBytes, 'a');
    const std::string straddling = std::string(kLogLineMaxBytes - 1, 'b') + euro + "tail";
    const std::string name(50 * 1000 * 1000, 'n');  // a 50 MB player name in a board answer
    const std::vector<Case> cases = {
        {"short", "player", "player"},
        {"exactly the limit", atLimit, atLimit},
        {"one byte over", atLimit + "z", atLimit + " [... 1 more bytes]"},
        {"a character across the limit", straddling, std::string(kLogLineMaxBytes - 1, 'b') + " [... 7 more bytes]"},
        {"a huge answer", "{\"username\":\"" + name + "\"}",
         "{\"username\":\"" + name.substr(0, kLogLineMaxBytes - 13) + " [... " + std::to_string(name.size() + 15 - kLogLineMaxBytes) + " more bytes]"},
    };
    for (const Case& c : cases) {
        LogFile file;
        LogCapture capture;
        Log(c.line);
        ASSERT_EQ(capture.lines().size(), 1u) << c.what;
        EXPECT_EQ(capture.lines()[0], c.logged) << c.what;
        EXPECT_EQ(Contents(file.path), c.logged + "\n") << c.what;
    }
}

TEST(Log, TheFileRotatesAtItsLimitKeepingOneOldFile) {
    LogFile file;
    const std::string line(1023, 'x');  // 1 KiB with its line feed: the file is full after this many
    const int64_t perFile = kLogFileMaxBytes / 1024;
    for (int64_t i = 0; i < perFile; ++i) Log(line);
    ASSERT_EQ(static_cast<int64_t>(fs::file_size(file.path)), kLogFileMaxBytes);
    EXPECT_FALSE(fs::exists(file.path + ".1"));

    Log("first of the second file");
    ASSERT_EQ(fs::file_size(file.path), 25u);
    EXPECT_EQ(Contents(file.path), "first of the second file\n");
    EXPECT_EQ(static_cast<int64_t>(fs::file_size(file.path + ".1")), kLogFileMaxBytes);

    // The second file fills up after one line less; the last line begins a third file, which
    // replaces the oldest: only one old file is kept, and nothing else appears.
    for (int64_t i = 0; i < perFile; ++i) Log(line);
    EXPECT_EQ(Contents(file.path), line + "\n");
    const std::string old = Contents(file.path + ".1");
    EXPECT_EQ(old.substr(0, 25), "first of the second file\n");
    EXPECT_LE(static_cast<int64_t>(old.size()), kLogFileMaxBytes);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(file.path).parent_path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
}

TEST(Log, AFileLeftFullByAnEarlierRunRotatesAtItsFirstLine) {
    const std::string dir = testing_support::MakeTempDir("log");
    const std::string path = dir + "/arcwyn.log";
    std::ofstream(path, std::ios::binary) << std::string(static_cast<size_t>(kLogFileMaxBytes) - 10, 'e');
    SetLogToStderr(false);
    SetLogFile(path);
    Log("short");  // still fits
    Log("this one does not fit");
    SetLogFile("");
    ASSERT_EQ(fs::file_size(path), 22u);
    EXPECT_EQ(Contents(path), "this one does not fit\n");
    EXPECT_EQ(static_cast<int64_t>(fs::file_size(path + ".1")), kLogFileMaxBytes - 4);
}
