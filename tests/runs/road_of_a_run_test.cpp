// A fight played in the real game goes to the real server with its run: the score as always,
// then the recording, which the server stores; a run the network could not take is kept in the
// data folder and goes at the next launch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/platform/http.h"
#include "engine/replay/run_script.h"
#include "tests/runs/fight_scripts.h"
#include "tests/server/server_process.h"
#include "tests/support/stub_server.h"
#include "tests/support/test_support.h"

using namespace runs_testing;
using testing_support::GameProgram;
using testing_support::MakeTempDir;
using testing_support::RunGame;

namespace {

struct RoadOfARun : ::testing::Test {
    std::string dir = MakeTempDir("road");
    std::string data = dir + "/data";
    std::string script = WriteScript(dir, "fight.txt", FightToTheFall("Ann & Bo"));

    // The fight played to its Send (and a moment after) against the server at `base`.
    testing_support::GameRun PlayTheFight(const std::string& base) {
        return RunGame(GameProgram(), "--headless --scene survival --seed " + std::to_string(kFallSeed) +
                                          " --seconds 82 --input " + script + " --data-dir " + data,
                       "ARCWYN_LEADERBOARD_URL=" + base);
    }
    static nlohmann::json Board(const std::string& base) {
        return nlohmann::json::parse(engine::HttpGet(base + "get").body, nullptr, false);
    }
};

TEST_F(RoadOfARun, TheScoreGoesAsAlwaysAndThenItsRunWhichTheServerKeeps) {
    server_testing::ServerProcess server({"--db", "sqlite:" + dir + "/lb.sqlite3"});
    ASSERT_TRUE(server.started()) << server.Output();
    const std::string base = BaseOf(server.origin());
    const auto run = PlayTheFight(base);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.exitLine.value("player_dead", false)) << run.exitLine;

    const nlohmann::json board = Board(base);
    ASSERT_EQ(board["matches"].size(), 1u) << board;
    const nlohmann::json& entry = board["matches"][0];
    EXPECT_EQ(entry["username"], "Ann & Bo");
    EXPECT_EQ(entry["score"], std::to_string(run.exitLine.value("score", -1)));
    EXPECT_EQ(entry["run"], "pending") << "the run is stored and waits for its verdict";
    EXPECT_TRUE(KeptRuns(data).empty()) << "nothing waits once the server has it";
}

TEST_F(RoadOfARun, ARunTheNetworkCouldNotTakeIsKeptAndGoesAtTheNextLaunch) {
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/";
    ASSERT_EQ(PlayTheFight(nowhere).exitCode, 0);
    const auto kept = KeptRuns(data);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["username"], "Ann & Bo");
    EXPECT_FALSE(kept[0]["score_held"]) << "the score itself never reached a server";
    engine::RunScript recording;
    std::string error;
    ASSERT_TRUE(engine::ParseRunScript(kept[0]["recording"], recording, error)) << error;
    EXPECT_EQ(recording.frames, static_cast<uint64_t>(kSendFrame)) << "the run ends with its Send";
    ASSERT_TRUE(recording.anchor);
    EXPECT_EQ(recording.scene, "survival");

    server_testing::ServerProcess server({"--db", "sqlite:" + dir + "/lb.sqlite3"});
    ASSERT_TRUE(server.started()) << server.Output();
    const std::string base = BaseOf(server.origin());
    const auto launch = RunGame(GameProgram(), "--headless --scene Menu --seconds 1 --data-dir " + data, "ARCWYN_LEADERBOARD_URL=" + base);
    ASSERT_EQ(launch.exitCode, 0);
    const nlohmann::json board = Board(base);
    ASSERT_EQ(board["matches"].size(), 1u) << board;
    EXPECT_EQ(board["matches"][0]["match_id"], kept[0]["match_id"]);
    EXPECT_EQ(board["matches"][0]["username"], "Ann & Bo");
    EXPECT_EQ(board["matches"][0]["run"], "pending");
    EXPECT_TRUE(KeptRuns(data).empty());
}

}  // namespace
