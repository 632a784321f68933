// The handler on a scene object: first run, later runs, and files it cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "services/player_data/character_data_handler.h"
#include "services/player_data/player_data_file.h"
#include "tests/formats/nrbf_bytes.h"
#include "tests/player_data/player_file_bytes.h"
#include "tests/support/heap_limit.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Creates a handler the way a scene load does and returns its record.
std::shared_ptr<PlayerData> CreateHandler(testing_support::TestWorld& world) {
    // Build has to finish before PData() is asked for, because the handler exists only once the
    // lambda has run, and no Step follows in which it could load. The record comes back as a
    // shared_ptr, so a test can hold it without keeping the handler.
    CharacterDataHandler* handler = nullptr;
    world.Build([&] { handler = world.CreateObject("Journey")->AddComponent<CharacterDataHandler>(); });
    return handler->PData();
}

std::string Contents(const std::string& path) {
    // A file that cannot be read fails the test but still gives back a string, so the caller's
    // comparison runs as well and reports the path.
    std::string s;
    EXPECT_TRUE(engine::ReadFile(path, s)) << path;
    return s;
}

void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh data folder whose player file holds `bytes`, and the record a handler made of it.
struct LoadedFrom {
    // The file must be on disk before the handler is created, since the handler reads it while it
    // is being built. By the time this body runs, the world, path and log members are already set
    // up.
    explicit LoadedFrom(const std::string& bytes) {
        WriteRaw(path, bytes);
        data = CreateHandler(world);
    }
    // The order of these members matters. The world sets the data folder that FilePath() answers
    // from, so it comes first, and the log capture must be running before the constructor body
    // creates the handler, or the handler's message would be missed.
    testing_support::TestWorld world;
    const std::string path = CharacterDataHandler::FilePath();
    engine::LogCapture log;
    std::shared_ptr<PlayerData> data;
};

}  // namespace

TEST(CharacterDataHandler, FirstRunWritesTheDefaultRecordAndLaterRunsOnlyReadIt) {
    testing_support::TestWorld world;
    const std::string path = world.dataDir + "/PlayerInfo.dat";
    ASSERT_EQ(CharacterDataHandler::FilePath(), path);
    ASSERT_FALSE(fs::exists(path));

    const auto first = CreateHandler(world);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, PlayerData{});
    ASSERT_TRUE(fs::exists(path));
    std::string error;
    // Decoding what is on disk shows that the default record was really stored, not just handed
    // out in memory. An empty list must come back as a present list with no entries, which differs
    // from no list at all.
    const auto stored = PlayerDataFile::Decode(Contents(path), error);
    ASSERT_TRUE(stored) << error;
    EXPECT_EQ(stored->currentLevel, 1);
    EXPECT_EQ(stored->money, 0);
    ASSERT_TRUE(stored->levels);
    EXPECT_TRUE(stored->levels->empty());

    // Backdate the file so that any rewrite would show in its time stamp.
    const auto past = fs::last_write_time(path) - std::chrono::hours(1);
    // A second handler in the same world finds the file and must not save it again. Without the
    // hour's difference, a rewrite within the clock's resolution could pass unnoticed.
    fs::last_write_time(path, past);
    const auto second = CreateHandler(world);
    EXPECT_EQ(*second, PlayerData{});
    EXPECT_NE(second, first);  // every handler loads its own record
    EXPECT_EQ(fs::last_write_time(path), past);
    EXPECT_EQ(Contents(path), PlayerDataFile::Encode(PlayerData{}));
}

TEST(CharacterDataHandler, LoadsStoredEntriesInOrderAndLeavesAnAbsentListAbsent) {
    testing_support::TestWorld world;
    const std::string path = CharacterDataHandler::FilePath();
    PlayerData saved;
    saved.currentLevel = 4;
    saved.money = 90;
    // Level 2 stands before level 1, so a loader that sorted the entries would fail the
    // comparison.
    saved.levels = std::vector<LevelInfo>{{2, 3}, {1, 1}};
    ASSERT_TRUE(engine::WriteFileAtomically(path, PlayerDataFile::Encode(saved)));
    EXPECT_EQ(*CreateHandler(world), saved);

    PlayerData noList;
    // The list has to be removed explicitly, because a default record holds an empty one.
    noList.levels = std::nullopt;
    ASSERT_TRUE(engine::WriteFileAtomically(path, PlayerDataFile::Encode(noList)));
    const auto loaded = CreateHandler(world);
    EXPECT_FALSE(loaded->levels.has_value());  // the level select repairs it, not the loader
    // The missing list is not written back as an empty one: the file keeps its bytes.
    EXPECT_EQ(Contents(path), PlayerDataFile::Encode(noList));
}

TEST(CharacterDataHandler, AFileThatIsNoRecordIsKeptAsideAndReplaced) {
    PlayerData other;
    other.levels = std::vector<LevelInfo>{{1, 2}};
    std::string wrongRoot = PlayerDataFile::Encode(other);
    const size_t name = wrongRoot.find("PlayerData");
    ASSERT_NE(name, std::string::npos);
    // Both names are 10 characters long, so the length stored in front of the name stays right and
    // the stream still parses. Only the check of the root class can refuse it.
    wrongRoot.replace(name, 10, "PlayerDatb");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"damaged", "\x00garbage"},
        {"empty", ""},
        {"truncated", PlayerDataFile::Encode(other).substr(0, 120)},
        {"another root class", wrongRoot},
    };
    for (const auto& c : cases) {
        // Each case gets a world and folder of its own, so files kept aside by one case cannot
        // change the names used in the next.
        LoadedFrom loaded(c.bytes);
        const std::string& path = loaded.path;
        const auto& log = loaded.log;
        ASSERT_TRUE(loaded.data) << c.what;
        EXPECT_EQ(*loaded.data, PlayerData{}) << c.what;
        EXPECT_EQ(Contents(path), PlayerDataFile::Encode(PlayerData{})) << c.what;
        // The kept copy must match the input byte for byte, while the player path already holds a
        // fresh default record.
        EXPECT_EQ(Contents(path + ".damaged"), c.bytes) << c.what;
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        // rfind with position 0 can match only at the start of the line, so a result of 0 means
        // that the line begins with this text.
        EXPECT_EQ(log.lines()[0].rfind("Damaged player data " + path + " (", 0), 0u) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("kept as " + path + ".damaged; starting a new record"), std::string::npos) << log.lines()[0];

        // A second damaged file does not overwrite the first one kept aside.
        WriteRaw(path, "again");
        // This runs in the same world, where the .damaged name is already taken. The second file
        // therefore gets the suffix .damaged.2; there is no .damaged.1.
        CreateHandler(loaded.world);
        EXPECT_EQ(Contents(path + ".damaged"), c.bytes) << c.what;
        EXPECT_EQ(Contents(path + ".damaged.2"), "again") << c.what;
    }
}

TEST(CharacterDataHandler, ACraftedFileLoadsWithinAFixedMemoryBudgetAndIsKeptAside) {
    // 164 KB that a careless reader turns into gigabytes, and a file larger than any record.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"a layout copied into thousands of objects", nrbf_bytes::CopiedLayoutStream(164 * 1024), "bytes of memory allowed"},
        {"a file larger than a record can be", std::string(CharacterDataHandler::kMaxFileBytes + 1, '\0'),
         "1048577 bytes, more than the 1048576 a player file may hold"},
    };
    for (const auto& c : cases) {
        testing_support::TestWorld world;
        const std::string path = CharacterDataHandler::FilePath();
        WriteRaw(path, c.bytes);
        // The capture starts outside the limited block below, because its lines are read after the
        // limit has ended.
        engine::LogCapture log;
        std::shared_ptr<PlayerData> data;
        {
            // The limit covers only the creation of the handler. Its block closes before the
            // checks, which read whole files into memory again and would otherwise count against
            // it.
            testing_support::HeapLimit limit(64u << 20);  // four times the reader's budget
            data = CreateHandler(world);
        }
        ASSERT_TRUE(data) << c.what;
        EXPECT_EQ(*data, PlayerData{}) << c.what;
        EXPECT_EQ(Contents(path), PlayerDataFile::Encode(PlayerData{})) << c.what;
        // Comparing inside EXPECT_TRUE keeps a failure from printing up to a megabyte of raw
        // bytes, which EXPECT_EQ would do.
        EXPECT_TRUE(Contents(path + ".damaged") == c.bytes) << c.what;
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0].substr(0, 300);
        EXPECT_NE(log.lines()[0].find("kept as " + path + ".damaged; starting a new record"), std::string::npos) << c.what;
    }
}

TEST(CharacterDataHandler, AKeptFileIsNeverReplaced) {
    testing_support::TestWorld world;
    const std::string path = CharacterDataHandler::FilePath();
    // The first kept file has no number and the loop adds 2 to 100, so a hundred names are taken
    // and the next free one is 101.
    WriteRaw(path + ".damaged", "kept 1");
    for (int n = 2; n <= 100; ++n) WriteRaw(path + ".damaged." + std::to_string(n), "kept " + std::to_string(n));
    WriteRaw(path, "the hundred and first");
    engine::LogCapture log;
    CreateHandler(world);
    EXPECT_EQ(Contents(path + ".damaged.99"), "kept 99");
    EXPECT_EQ(Contents(path + ".damaged.100"), "kept 100");
    EXPECT_EQ(Contents(path + ".damaged.101"), "the hundred and first");
    ASSERT_EQ(log.lines().size(), 1u);
    // The semicolon belongs to the search text: it ends the name, so a longer number such as 1010
    // would not match.
    EXPECT_NE(log.lines()[0].find("kept as " + path + ".damaged.101;"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(Contents(path), PlayerDataFile::Encode(PlayerData{}));
}

TEST(CharacterDataHandler, ValidFilesOfOtherWritersAreReadNotSetAside) {
    const PlayerData two = player_file_bytes::TwoLevels();
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a line feed after the end of the stream", PlayerDataFile::Encode(two) + "\n"},
        {"class records without member types", player_file_bytes::TwoLevelsWithoutMemberTypes()},
    };
    for (const auto& c : cases) {
        LoadedFrom loaded(c.bytes);
        ASSERT_TRUE(loaded.data) << c.what;
        EXPECT_EQ(*loaded.data, two) << c.what;
        // Reading does not convert the file. It keeps the other writer's bytes even though Encode
        // would lay the same record out differently.
        EXPECT_EQ(Contents(loaded.path), c.bytes) << c.what;
        EXPECT_FALSE(fs::exists(loaded.path + ".damaged")) << c.what;
        // The streamed message is evaluated only when the check fails, so lines()[0] is reached
        // only if there is a line.
        EXPECT_TRUE(loaded.log.lines().empty()) << c.what << ": " << loaded.log.lines()[0];
    }
}

TEST(CharacterDataHandler, AnUnwritableFolderStillGivesARecord) {
    testing_support::TestWorld world;
    // A plain file where the folder should be: nothing can be created inside it.
    WriteRaw(world.dataDir + "/blocker", "");
    // The folder is changed after the world has set its own and before the handler asks for the
    // path. A path that runs through a plain file cannot be created, so the save fails.
    engine::SetDataFolder(world.dataDir + "/blocker/data");
    engine::LogCapture log;
    const auto data = CreateHandler(world);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, PlayerData{});
    // One line only: the absent file counts as a first run and is not reported, just the failed
    // write is.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("Cannot write the player data: ", 0), 0u) << log.lines()[0];
}

TEST(CharacterDataHandler, AFileItCannotOpenIsLeftAlone) {
    testing_support::TestWorld world;
    const std::string path = CharacterDataHandler::FilePath();
    // A directory at the player path exists but gives no bytes to judge, so this is not the
    // damaged case: nothing is renamed and no default record is written over it.
    fs::create_directory(path);  // there, but not a readable file
    WriteRaw(path + "/inside", "kept");
    engine::LogCapture log;
    const auto data = CreateHandler(world);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, PlayerData{});
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(Contents(path + "/inside"), "kept");
    EXPECT_FALSE(fs::exists(path + ".damaged"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Cannot read " + path + "; playing with a new record and leaving the file as it is");
}
