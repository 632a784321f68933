// The run sender against servers of the test's own: a run goes once its score is held, gzip
// compressed; a refusal for good lets it go; silence and busy servers keep it for later.
#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/render/screen.h"
#include "engine/replay/run_recorder.h"
#include "engine/ui/presentation.h"
#include "services/runs/fight_recording.h"
#include "services/runs/run_sender.h"
#include "tests/support/stub_server.h"
#include "tests/support/test_support.h"

using namespace engine;
using client_testing::ScopedEnv;
using client_testing::StubServer;
using Runs::RunSender;

namespace {

// The tests play the survival scene to get a recording, hand its match to a RunSender, and check
// which requests reach a local server and what stays in the outbox. Submitted stores the run and
// returns a ticket, ScoreAnswered reports under that ticket what became of the score, and after
// that Poll, directly or through Settle, or Drain moves things on. Board is the server: its
// handler notes each request under a mutex, and tests read them through Seen_. Gunzipped unpacks a
// noted body for comparison with the stored recording.
std::string Gunzipped(const std::string& packed) {
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib accept only the gzip format, so a bare
    // zlib stream fails here.
    if (inflateInit2(&z, 15 + 16) != Z_OK) return "";
    // Room for 64 MiB, because everything is unpacked in a single inflate call. A longer result
    // would not reach Z_STREAM_END and would come back as "".
    std::string out(64 << 20, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return result == Z_STREAM_END ? out : "";
}

struct Seen {
    std::string path, encoding, body;
};

// A leaderboard of the test's own: `runStatus` for every run, "saved" for every score.
struct Board {
    int runStatus = 200;
    bool refuseScores = false;
    std::mutex mutex;
    std::vector<Seen> seen;
    // The last member, so it is destroyed first, while the mutex and the list its handler uses
    // still exist.
    StubServer server{[this](const httplib::Request& req, httplib::Response& res) {
        const std::lock_guard lock(mutex);
        const bool run = !req.path.ends_with("/add");
        // The path comes without its query, so the match id is added back for runs; for a score it
        // is already in the body.
        seen.push_back({req.path + (run ? "?match_id=" + req.get_param_value("match_id") : ""),
                        req.get_header_value("Content-Encoding"), req.body});
        if (req.path.ends_with("/add")) {
            res.set_content(refuseScores ? R"({"error":true,"message":"no"})" : R"({"error":false,"message":"Score saved"})",
                            "application/json");
            return;
        }
        res.status = runStatus;
        res.set_content(runStatus == 200 ? R"({"error":false,"message":"Run saved"})" : R"({"error":true,"message":"not taken"})",
                        "application/json");
    }};
    // Returns a copy made under the lock, so a test can look through it while the server goes on
    // adding requests.
    std::vector<Seen> Seen_() {
        const std::lock_guard lock(mutex);
        return seen;
    }
};

struct Sender : ::testing::Test {
    Board board;
    // Follows the board, whose address it needs, and precedes the sender, so the variable is set
    // before the sender is built.
    ScopedEnv url{"ARCWYN_LEADERBOARD_URL", board.server.base()};
    testing_support::TestWorld world;
    Presentation presentation{world};
    LogCapture log;
    RunRecorder recorder{world};
    Runs::FightRecording fight;
    RunSender sender;
    std::string id = "mid" + std::string(32, 'c');

    void SetUp() override {
        Screen::SetSize(1280, 720);
        RegisterAllScenes(world);
        // Attached before the scene loads, so that the recording covers the fight from its start;
        // the 120 frames then give it something to hold.
        recorder.AddSink(&fight);
        world.LoadSceneNow("survival");
        world.Frames(120);
    }
    // Polls until nothing is in flight or `seconds` have passed.
    void Settle(double seconds = 3) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // An empty list of requests keeps the loop going too, as the sender may not be busy before
        // its first request. If nothing is ever sent, this takes the full time.
        do {
            sender.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while ((sender.busy() || board.Seen_().empty()) && std::chrono::steady_clock::now() < end);
        sender.Poll();
    }
};

TEST_F(Sender, OnceTheScoreIsHeldTheRunGoesCompressedAndIsLetGo) {
    const uint64_t ticket = sender.Submitted(id, "Ann", 12);
    ASSERT_NE(ticket, 0u);
    ASSERT_EQ(sender.outbox().Waiting(), std::vector<std::string>{id}) << "kept before anything is sent";
    // Read now, because the outbox lets the run go once the server has taken it.
    const std::string recording = sender.outbox().Read(id)->recording;
    sender.Poll();
    EXPECT_TRUE(board.Seen_().empty()) << "the score's own answer is awaited first";

    sender.ScoreAnswered(ticket, RunSender::ScoreAnswer::Held);
    Settle();
    const auto seen = board.Seen_();
    // One request only: a score reported as held is not sent a second time.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/wp-json/leaderboard/v1/run?match_id=" + id);
    EXPECT_EQ(seen[0].encoding, "gzip");
    // (The test's server may have unpacked it already.)
    EXPECT_EQ(seen[0].body == recording ? seen[0].body : Gunzipped(seen[0].body), recording);
    EXPECT_TRUE(sender.outbox().Waiting().empty());
}

TEST_F(Sender, AScoreWithoutAnAnswerIsSentAgainBeforeItsRun) {
    const uint64_t ticket = sender.Submitted(id, "Ann", 12);
    sender.ScoreAnswered(ticket, RunSender::ScoreAnswer::NoAnswer);
    EXPECT_EQ(sender.outbox().Waiting().size(), 1u);
    sender.Drain(std::chrono::seconds(3));
    const auto seen = board.Seen_();
    // The score has to come first, then the run; the run alone would reach a server that may not
    // know the match.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/wp-json/leaderboard/v1/add");
    EXPECT_EQ(seen[0].body, "match_id=" + id + "&username=Ann&score=12") << "the score as it was sent";
    EXPECT_EQ(seen[1].path, "/wp-json/leaderboard/v1/run?match_id=" + id);
    EXPECT_TRUE(sender.outbox().Waiting().empty());
}

TEST_F(Sender, ARefusedScoreTakesItsRunAlong) {
    const uint64_t ticket = sender.Submitted(id, "Ann", 12);
    sender.ScoreAnswered(ticket, RunSender::ScoreAnswer::Refused);
    // Checked before any Poll or Drain: the refusal itself removes the run. The short Drain
    // afterwards gives a stray request time to show.
    EXPECT_TRUE(sender.outbox().Waiting().empty());
    sender.Drain(std::chrono::milliseconds(300));
    EXPECT_TRUE(board.Seen_().empty());
}

TEST_F(Sender, AServerThatRefusesTheRunForGoodLetsItGoAndABusyOneKeepsIt) {
    struct Case {
        int status;
        bool kept;
    };
    // 404, 409 and 413 are final, so the run goes. 503 and 429 may pass, so it stays for a later
    // attempt.
    for (const Case c : {Case{404, false}, Case{409, false}, Case{413, false}, Case{503, true}, Case{429, true}}) {
        SCOPED_TRACE(c.status);
        board.runStatus = c.status;
        // A new sender for each case, since the same match id is submitted every time and a sender
        // turns down a match it has already taken.
        RunSender fresh;
        const uint64_t ticket = fresh.Submitted(id, "Ann", 12);
        fresh.ScoreAnswered(ticket, RunSender::ScoreAnswer::Held);
        fresh.Drain(std::chrono::seconds(3));
        EXPECT_EQ(fresh.outbox().Waiting().size(), c.kept ? 1u : 0u);
        // Removes what a 503 or 429 leaves behind, so the next count is that case's own.
        fresh.outbox().Forget(id);
    }
}

TEST_F(Sender, OnlyTheFightBeingPlayedHasARunToSend) {
    world.LoadSceneNow("Menu");
    // A ticket of 0 means that nothing was taken on.
    EXPECT_EQ(sender.Submitted(id, "Ann", 12), 0u) << "the menu is no fight";
    world.LoadSceneNow("survival");
    const uint64_t first = sender.Submitted(id, "Ann", 12);
    ASSERT_NE(first, 0u);
    sender.ScoreAnswered(first, RunSender::ScoreAnswer::Held);
    EXPECT_EQ(sender.Submitted(id, "Bo", 12), 0u) << "the server keeps the first score of a match, with its run";
    // No Poll has run since the score was held, so the run is still waiting and can be read. Its
    // name shows that the second call did not overwrite it.
    EXPECT_EQ(sender.outbox().Read(id)->username, "Ann");
}

}  // namespace
