// Watching runs in the real game: a verified run from the Leaderboard screen plays as it was
// played to the state the verifier found, whatever the player touches meanwhile and however fast
// they watch it, and the screen is back after it; the fight just played can be watched from its
// game-over panel, and the fight goes on afterwards and is sent as ever.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <mutex>
#include <thread>
#include <sstream>
#include <string>

#include "engine/core/scene_registry.h"
#include "engine/platform/data_folder.h"
#include "engine/render/screen.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "scenes/viewer_bar.h"
#include "tests/runs/fight_scripts.h"
#include "tests/support/stub_server.h"
#include "tests/support/test_support.h"

using namespace engine;
using namespace runs_testing;
using client_testing::StubServer;
using testing_support::GameProgram;
using testing_support::MakeTempDir;
using testing_support::RunGame;

namespace {

// Where the player's thumb goes, at 1280×720: the bar's controls, and a verified row's Watch.
struct Places {
    Vec2 pause, speed4, exit, watchRow1;
};

Places PlacesAt1280(const std::string& base) {
    const client_testing::ScopedEnv url("ARCWYN_LEADERBOARD_URL", base);
    testing_support::TestWorld w;
    Presentation presentation{w};
    Screen::SetSize(1280, 720);
    RegisterAllScenes(w);
    w.LoadSceneNow("Leaderboard");
    const GameObject* watch = nullptr;
    for (int i = 0; i < 500 && !(watch = w.Find("Watch")); ++i) {  // the board comes in the background
        w.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    w.Frames(3);  // laid out in its list
    Places p;
    if (watch) p.watchRow1 = ScreenRectOf(*watch).center();
    const viewer_bar::Bar bar = viewer_bar::Build(w);
    w.Frames(1);
    p.pause = ScreenRectOf(*bar.pause).center();
    p.speed4 = ScreenRectOf(*bar.speed[2]).center();
    p.exit = ScreenRectOf(*bar.exit).center();
    return p;
}

std::string Tap(int frame, Vec2 at, int finger = 0) {
    std::ostringstream s;
    s << "frame " << frame << " touch begin " << finger << " " << at.x << " " << at.y << "\n"
      << "frame " << frame + 2 << " touch end " << finger << " " << at.x << " " << at.y << "\n";
    return s.str();
}

// A fight played to its Send with no server to take it: its run, as the outbox keeps it.
nlohmann::json AKeptFight(const std::string& dir) {
    const std::string data = dir + "/player";
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/";
    RunGame(GameProgram(), "--headless --scene survival --seed " + std::to_string(kFallSeed) + " --seconds 82 --input " +
                               WriteScript(dir, "fight.txt", FightToTheFall()) + " --data-dir " + data,
            "ARCWYN_LEADERBOARD_URL=" + nowhere);
    const auto kept = KeptRuns(data);
    return kept.empty() ? nlohmann::json() : kept[0];
}

// A board of one verified entry whose run is `recording`; every POST is counted.
struct BoardWithARun {
    std::string id, recording;
    std::mutex mutex;
    int posts = 0;
    StubServer server{[this](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "POST") {
            const std::lock_guard lock(mutex);
            ++posts;
            res.status = 500;
            return;
        }
        if (req.path.ends_with("/run/" + id)) return res.set_content(recording, "text/plain");
        const nlohmann::json board = {{"current_season", 1},
                                      {"matches", {{{"match_id", id}, {"username", "Ann"}, {"score", "1"}, {"run", "verified"}}}}};
        res.set_content(board.dump(), "application/json");
    }};
    int Posts() {
        const std::lock_guard lock(mutex);
        return posts;
    }
};

TEST(Viewer, AVerifiedRunPlaysFromTheLeaderboardToTheStateItsReplayReachesAndTheScreenComesBack) {
    const std::string dir = MakeTempDir("viewer");
    const nlohmann::json kept = AKeptFight(dir);
    ASSERT_TRUE(kept.is_object()) << "the fight left no run";
    BoardWithARun board;
    board.id = kept["match_id"];
    board.recording = kept["recording"];

    // The run as the verifier judges it.
    const nlohmann::json verdict = VerifierCheck(board.recording, kept, dir);
    ASSERT_EQ(verdict.value("run", ""), "verified") << verdict;
    const std::string state = verdict["state"];

    // Watch, as soon as the board and then the run are in: they come in the background, at a
    // frame of the network's choosing, and a headless frame of this screen takes microseconds, so
    // on a busy machine the run may start thousands of frames late. The thumb goes on tapping
    // where Watch was (over the fight, once it plays), wanders over the fight, pauses, goes to 4×
    // (while the run plays, unless it started that late); Exit long after the end.
    const Places at = PlacesAt1280(board.server.base());
    std::string script;
    for (int f = 30; f < 25000; f += 10) {
        if (f >= 2000 && f < 2300) continue;
        script += Tap(f, at.watchRow1);
    }
    for (int f = 2000; f < 2100; f += 20) script += Tap(f, {640, 400}) + Tap(f + 10, {1190, 425}, 1);
    script += Tap(2100, at.pause) + Tap(2180, at.pause) + Tap(2200, at.speed4);
    script += Tap(30000, at.exit) + Tap(30010, at.exit);  // the first brings the bar back
    const std::string player = dir + "/watcher";
    const auto watched = RunGame(GameProgram(), "--headless --scene Leaderboard --seconds 505 --input " +
                                                    WriteScript(dir, "watch.txt", script) + " --data-dir " + player,
                                 "ARCWYN_LEADERBOARD_URL=" + board.server.base());
    ASSERT_EQ(watched.exitCode, 0);
    ASSERT_TRUE(watched.exitLine.contains("watched")) << watched.exitLine;
    const nlohmann::json& w = watched.exitLine["watched"];
    EXPECT_EQ(w.value("match_id", ""), board.id);
    EXPECT_TRUE(w.value("complete", false)) << w;
    EXPECT_EQ(w.value("frames", 0), verdict.value("frames", 1));
    EXPECT_EQ(w.value("state", ""), state) << "the state the verifier's replay reached, bar or no bar";
    EXPECT_FALSE(w.contains("replay_diverged_at")) << w;
    EXPECT_EQ(watched.exitLine.value("scene", ""), "Leaderboard") << "Exit comes back to the screen";
    EXPECT_EQ(board.Posts(), 0) << "a watched run sends nothing";
    // The run's own settings and drawings went into a folder of the viewer's, not the player's.
    EXPECT_TRUE(ListFiles(player, "*.xml").empty());
    std::string prefs;
    ReadFile(player + "/prefs.json", prefs);
    EXPECT_EQ(prefs.find("quick_cast"), std::string::npos) << prefs;
}

}  // namespace

namespace {

TEST(Viewer, TheFightJustPlayedIsWatchedFromItsGameOverPanelAndGoesOnToBeSentAsEver) {
    const std::string dir = MakeTempDir("viewer-own");
    const std::string data = dir + "/player";
    const Places at = PlacesAt1280("http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/");
    // The fight to its fall; Watch on the game-over panel (across its bottom row, in the middle);
    // 4×, then Exit long before the end; back in the fight, the name and Send.
    std::string script = FightToTheFall();
    script = script.substr(0, script.find("frame " + std::to_string(kSendFrame - 30)));
    script += Tap(4700, {640, 138}) + Tap(4720, at.speed4) + Tap(4800, at.exit);
    script += Tap(4900, {470, 398}) + "frame 4910 text \"Ann\"\n" + Tap(4928, {910, 398});
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/";
    const auto played = RunGame(GameProgram(), "--headless --scene survival --seed " + std::to_string(kFallSeed) +
                                                   " --seconds 90 --input " + WriteScript(dir, "own.txt", script) +
                                                   " --data-dir " + data,
                                "ARCWYN_LEADERBOARD_URL=" + nowhere);
    ASSERT_EQ(played.exitCode, 0);
    ASSERT_TRUE(played.exitLine.contains("watched")) << played.exitLine;
    EXPECT_FALSE(played.exitLine["watched"].value("complete", true)) << "left before the end";
    EXPECT_EQ(played.exitLine.value("scene", ""), "survival");
    std::string log;
    ReadFile(data + "/arcwyn.log", log);
    EXPECT_EQ(log.find("came back in another state"), std::string::npos) << "the fight is back as it was left";

    // The score sent after watching goes with the whole fight, which plays again to its Send.
    const auto kept = KeptRuns(data);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["username"], "Ann");
    const nlohmann::json again = ReplayAlone(kept[0]["recording"], dir + "/replay");
    EXPECT_FALSE(again.contains("replay_diverged_at")) << again;
    EXPECT_EQ(again.value("frames", 0), 4930) << again;
}

}  // namespace
