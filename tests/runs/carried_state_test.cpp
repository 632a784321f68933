// A run plays again in an empty data folder as the player played it with their own settings and
// learned drawings: the fight's recording carries them (the data folder's files) from its scene
// load, and the game's replay lays them out in a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/data_folder.h"
#include "gesture/gesture_file.h"
#include "tests/runs/fight_scripts.h"
#include "tests/support/stub_server.h"
#include "tests/support/test_support.h"

using namespace runs_testing;
using testing_support::GameProgram;
using testing_support::MakeTempDir;
using testing_support::RunGame;

namespace {

std::string ReadAll(const std::string& path) {
    std::string text;
    engine::ReadFile(path, text);
    return text;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The script's V, learned for Stone Fist point for point (the learning screen keeps y growing
// downwards): the script's V's cast it instead of the Fireball they cast with the shipped shapes.
void LearnTheScriptsVForStoneFist(const std::string& data) {
    std::vector<Arcwyn::Gestures::Point> v;
    for (int i = 1; i <= 10; ++i) v.push_back({560.0f + 10.0f * static_cast<float>(i), 720.0f - (520.0f - 20.0f * static_cast<float>(i)), 0});
    for (int i = 1; i <= 10; ++i) v.push_back({660.0f + 10.0f * static_cast<float>(i), 720.0f - (320.0f + 20.0f * static_cast<float>(i)), 0});
    ASSERT_TRUE(Arcwyn::Gestures::WriteGestureFile(v, "Stone Fist", data + "/Stone Fist-133000000000000000.xml"));
}

TEST(CarriedState, ARunPlaysAgainInAnEmptyFolderWithThePlayersSettingsAndDrawings) {
    const std::string dir = MakeTempDir("carried");
    const std::string data = dir + "/data";
    std::filesystem::create_directories(data);
    LearnTheScriptsVForStoneFist(data);
    // Quick cast: a drawing casts by itself as its stroke lifts, before the script's CAST.
    std::ofstream(data + "/prefs.json") << R"({"quick_cast": 1, "matching": 2})";
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/";
    const auto played = RunGame(GameProgram(), "--headless --scene survival --seed " + std::to_string(kFallSeed) +
                                                   " --seconds 82 --input " + WriteScript(dir, "fight.txt", FightToTheFall()) +
                                                   " --data-dir " + data,
                                "ARCWYN_LEADERBOARD_URL=" + nowhere);
    ASSERT_EQ(played.exitCode, 0);
    const std::string playedLog = ReadAll(data + "/arcwyn.log");
    ASSERT_GT(Count(playedLog, "cast: Stone Fist"), 0u) << "the learned drawing casts in the fight";
    const auto kept = KeptRuns(data);
    ASSERT_EQ(kept.size(), 1u);
    const std::string recording = kept[0]["recording"];

    // Played again where nothing of the player's is but what the recording carries: the same
    // fight (the learned drawing casts, quick cast is on), every check.
    const auto again = ReplayAlone(recording, dir + "/alone");
    EXPECT_FALSE(again.contains("replay_diverged_at")) << again;
    EXPECT_EQ(again.value("frames", 0), kSendFrame) << again;
    EXPECT_EQ(again.value("score", -1), played.exitLine.value("score", -2));
    const std::string againLog = ReadAll(dir + "/alone/arcwyn.log");
    EXPECT_EQ(Count(againLog, "cast: Stone Fist"), Count(playedLog, "cast: Stone Fist"));
    EXPECT_TRUE(std::regex_search(againLog, std::regex("replay: [1-9][0-9]* of [0-9]+ checks matched")));

    // Without the files it carries the same input plays another fight.
    const std::string bare = std::regex_replace(recording, std::regex("(^|\n)file [^\n]*"), "");
    ASSERT_NE(bare, recording);
    const auto without = ReplayAlone(bare, dir + "/bare");
    EXPECT_TRUE(without.contains("replay_diverged_at")) << without;
}

}  // namespace
