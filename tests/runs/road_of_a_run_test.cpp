// A fight played in the real game goes to the real server with its run: the score as always,
// then the recording, which the server stores; a run the network could not take is kept in the
// data folder and goes at the next launch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <thread>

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
    // The board once its first entry's run reads `state` (the server renders the board at most
    // once a second), or as it is after five seconds.
    static nlohmann::json BoardOnceTheRunIs(const std::string& base, const std::string& state) {
        nlohmann::json board;
        for (int i = 0; i < 50; ++i) {
            board = Board(base);
            if (board.value("matches", nlohmann::json::array()).size() == 1 && board["matches"][0]["run"] == state) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return board;
    }
};

TEST_F(RoadOfARun, TheScoreGoesAsAlwaysThenItsRunWhichTheVerifierFindsTrueAndWhichPlaysAsTheVerifierSawIt) {
    const std::string db = dir + "/lb.sqlite3";
    server_testing::ServerProcess server({"--db", "sqlite:" + db});
    ASSERT_TRUE(server.started()) << server.Output();
    const std::string base = BaseOf(server.origin());
    const auto run = PlayTheFight(base);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.exitLine.value("player_dead", false)) << run.exitLine;

    nlohmann::json board = Board(base);
    ASSERT_EQ(board["matches"].size(), 1u) << board;
    const nlohmann::json entry = board["matches"][0];
    EXPECT_EQ(entry["username"], "Ann & Bo");
    EXPECT_EQ(entry["score"], std::to_string(run.exitLine.value("score", -1)));
    EXPECT_EQ(entry["run"], "pending") << "the run is stored and waits for its verdict";
    EXPECT_TRUE(KeptRuns(data).empty()) << "nothing waits once the server has it";

    ASSERT_EQ(VerifyWaitingRuns(db), 0);
    board = BoardOnceTheRunIs(base, "verified");
    ASSERT_EQ(board["matches"].size(), 1u) << board;
    EXPECT_EQ(board["matches"][0]["run"], "verified") << board;

    // Watched from the Leaderboard screen (Watch on the first row, as soon as the board is in;
    // Exit after the end), the run plays to the state the verifier's replay reached.
    const auto recording = engine::HttpGet(base + "run/" + entry["match_id"].get<std::string>());
    ASSERT_EQ(recording.status, 200);
    const nlohmann::json verdict = VerifierCheck(recording.body, entry, dir);
    ASSERT_EQ(verdict.value("run", ""), "verified") << verdict;
    // (The board and the run come at frames of the network's choosing, which on a busy machine
    // can be thousands of headless frames late: the taps go on, over the fight once it plays.)
    std::string watch;
    for (int f = 30; f < 25000; f += 10) watch += "frame " + std::to_string(f) + " touch begin 0 1100 512\nframe " +
                                                  std::to_string(f + 2) + " touch end 0 1100 512\n";
    // Exit: the first tap brings the bar back (it steps aside untouched), the second is on Exit.
    watch += "frame 30000 touch begin 0 1060 70\nframe 30002 touch end 0 1060 70\n";
    watch += "frame 30010 touch begin 0 1060 70\nframe 30012 touch end 0 1060 70\n";
    const auto watched = RunGame(GameProgram(), "--headless --scene Leaderboard --seconds 505 --input " +
                                                    WriteScript(dir, "watch.txt", watch) + " --data-dir " + dir + "/watcher",
                                 "ARCWYN_LEADERBOARD_URL=" + base);
    ASSERT_TRUE(watched.exitLine.contains("watched")) << watched.exitLine;
    EXPECT_TRUE(watched.exitLine["watched"].value("complete", false)) << watched.exitLine;
    EXPECT_EQ(watched.exitLine["watched"].value("state", ""), verdict.value("state", "?")) << watched.exitLine << verdict;
    EXPECT_EQ(watched.exitLine.value("scene", ""), "Leaderboard");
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
    ASSERT_EQ(VerifyWaitingRuns(dir + "/lb.sqlite3"), 0);
    EXPECT_EQ(BoardOnceTheRunIs(base, "verified")["matches"][0]["run"], "verified") << "the run sent late is the fight as it was played";
}

}  // namespace
