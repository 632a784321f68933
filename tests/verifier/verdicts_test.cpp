// The verifier's verdicts through the real processes (a server on SQLite, arcwyn-verifier
// --once): genuine runs are verified, forged ones fail with their reason and leave the board,
// and hostile recordings end quickly with a reason while the next run is still served.
#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

#include "engine/core/random.h"
#include "engine/core/wall_clock.h"
#include "game/game_version.h"
#include "server/store/run_bytes.h"
#include "tests/server/server_process.h"
#include "tests/support/test_support.h"
#include "tests/verifier/genuine_run.h"
#include "tests/verifier/verifier_process.h"

using namespace verifier_testing;

namespace {

const std::string kBase = "/wp-json/leaderboard/v1/";

std::string NewMatchId() { return "mid" + engine::NewGuidHex(); }

// A server on a SQLite file of the test's own, and the verifier that serves it.
class Leaderboard {
public:
    explicit Leaderboard(std::vector<std::string> extra = {}) {
        folder_ = testing_support::MakeTempDir("verdicts");
        database_ = "sqlite:" + folder_ + "/leaderboard.sqlite3";
        std::vector<std::string> args = {"--db", database_, "--board-cache-ms", "0", "--posts-per-minute", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        server_ = std::make_unique<server_testing::ServerProcess>(args);
    }
    bool started() const { return server_->started(); }
    std::string Output() const { return server_->Output(); }

    int Add(const std::string& mid, const std::string& name, const std::string& score) {
        httplib::Client client(server_->origin());
        const auto r = client.Post((kBase + "add").c_str(), httplib::Params{{"match_id", mid}, {"username", name}, {"score", score}});
        return r && r->status == 200 && r->body.find("\"error\":false") != std::string::npos ? 200 : (r ? r->status : 0);
    }
    int SendRun(const std::string& mid, const std::string& recording, bool gzip = true) {
        httplib::Client client(server_->origin());
        client.set_read_timeout(120, 0);  // a hostile run of 100 MB is unpacked and hashed first
        httplib::Headers headers;
        if (gzip) headers.emplace("Content-Encoding", "gzip");
        const auto r = client.Post((kBase + "run?match_id=" + mid).c_str(), headers,
                                   gzip ? leaderboard::Gzip(recording) : recording, "text/plain");
        return r ? r->status : 0;
    }
    // A score and its run, sent as the game sends them.
    void Submit(const std::string& mid, const std::string& name, const std::string& score, const std::string& recording) {
        ASSERT_EQ(Add(mid, name, score), 200) << mid;
        ASSERT_EQ(SendRun(mid, recording), 200) << mid;
    }
    // The verifier judges everything waiting, then stops. Its CPU budget is not what these
    // tests examine: it is wide enough for the sanitizer builds, whose replays are many times
    // slower (the misbehaving replays have limits of their own).
    Finished Judge(std::vector<std::string> extra = {}, const std::string& binary = VerifierBinary()) {
        std::vector<std::string> args = {"--db", database_, "--once", "--work-dir", folder_ + "/work", "--min-speed", "2"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunVerifier(args, 300, binary);
    }
    std::map<std::string, StoredVerdict> Verdicts() const { return StoredVerdicts(database_); }
    std::string Origin() const { return server_->origin(); }
    std::string Get(const std::string& path) {
        httplib::Client client(server_->origin());
        const auto r = client.Get((kBase + path).c_str());
        return r ? r->body : std::string();
    }

private:
    std::string folder_, database_;
    std::unique_ptr<server_testing::ServerProcess> server_;
};

std::string Header() { return "# arcwyn recording\nversion " + std::string(Arcwyn::GameVersion()) + "\nseed 1\nscene survival\n"; }

}  // namespace

TEST(Verdicts, GenuineRunsAreVerifiedAndForgeriesFailWithTheirReasonAndLeaveTheBoard) {
    Leaderboard board;
    ASSERT_TRUE(board.started()) << board.Output();
    const GenuineRun genuine = PlayGenuineRun(21, "Ann");
    const GenuineRun otherScore = PlayGenuineRun(22, "Ann");
    const GenuineRun otherName = PlayGenuineRun(23, "Ann");
    const GenuineRun otherMatch = PlayGenuineRun(24, "Ann");
    const GenuineRun edited = PlayGenuineRun(25, "Ann");
    ASSERT_FALSE(genuine.matchId.empty());
    const std::string strangerMid = NewMatchId();

    // One touch of the fight moved: a point of a stroke in its first tenth.
    std::string editedRecording = edited.recording;
    const size_t move = editedRecording.find(" touch move ", editedRecording.size() / 10);
    ASSERT_NE(move, std::string::npos);
    const size_t x = editedRecording.find(' ', move + 14) + 1;  // after the finger id
    editedRecording.insert(x, "1");                               // 400 becomes 1400, off the drawing

    board.Submit(genuine.matchId, "Ann", genuine.score, genuine.recording);
    board.Submit(otherScore.matchId, "Ann", std::to_string(std::stoi(otherScore.score) + 50), otherScore.recording);
    board.Submit(otherName.matchId, "Bob", otherName.score, otherName.recording);
    board.Submit(strangerMid, "Ann", otherMatch.score, otherMatch.recording);
    board.Submit(edited.matchId, "Ann", edited.score, editedRecording);
    // A run for a match nobody sent a score for is refused.
    EXPECT_EQ(board.SendRun(NewMatchId(), genuine.recording), 404);

    const Finished judged = board.Judge();
    EXPECT_EQ(judged.code, 0) << judged.output;
    const auto verdicts = board.Verdicts();
    ASSERT_EQ(verdicts.size(), 5u) << judged.output;
    EXPECT_EQ(verdicts.at(genuine.matchId).status, "verified") << verdicts.at(genuine.matchId).reason;
    EXPECT_EQ(verdicts.at(otherScore.matchId).reason,
              "score differs: the replay scored " + otherScore.score + ", the board has " +
                  std::to_string(std::stoi(otherScore.score) + 50));
    EXPECT_EQ(verdicts.at(otherName.matchId).reason, "name differs: the replay sent \"Ann\", the board has \"Bob\"");
    EXPECT_EQ(verdicts.at(strangerMid).reason,
              "match id differs: the replay sent " + otherMatch.matchId + ", the score was sent for " + strangerMid);
    EXPECT_EQ(verdicts.at(edited.matchId).reason.rfind("diverged at frame ", 0), 0u) << verdicts.at(edited.matchId).reason;
    for (const auto& mid : {otherScore.matchId, otherName.matchId, strangerMid, edited.matchId})
        EXPECT_EQ(verdicts.at(mid).status, "failed") << mid;

    const auto get = nlohmann::json::parse(board.Get("get"));
    ASSERT_EQ(get["matches"].size(), 1u) << get.dump();
    EXPECT_EQ(get["matches"][0]["match_id"], genuine.matchId);
    EXPECT_EQ(get["matches"][0]["run"], "verified");
    const std::string page = board.Get("board");
    for (const auto& mid : {otherScore.matchId, otherName.matchId, strangerMid, edited.matchId})
        EXPECT_EQ(page.find(mid), std::string::npos) << mid;
    EXPECT_NE(page.find(genuine.matchId), std::string::npos);
    EXPECT_EQ(board.Get("run/" + genuine.matchId), genuine.recording);
}

// The daily challenge's board: a day's board lists the fights the verifier replayed as that
// day's challenge and verified, best first, apart from the main board; an ordinary run, a run
// not yet judged, and a day's run sent long after the day are not on it.
TEST(Verdicts, ADaysBoardListsTheVerifiedRunsOfItsChallengeApartFromTheMainBoard) {
    Leaderboard board;
    ASSERT_TRUE(board.started()) << board.Output();
    const std::string today = engine::WallClock::UtcDate();
    const std::string yesterday = engine::WallClock::DateOfDay(*engine::WallClock::DayNumber(today) - 1);
    const GenuineRun ann = PlayGenuineDailyRun(today, 31, "Ann");
    const GenuineRun bob = PlayGenuineDailyRun(today, 32, "Bob", 3);  // the same fight, held later: a higher score
    const GenuineRun late = PlayGenuineDailyRun(yesterday, 33, "Lea");
    const GenuineRun old = PlayGenuineDailyRun("2026-06-01", 34, "Olu");
    const GenuineRun plain = PlayGenuineRun(35, "Pia");
    ASSERT_FALSE(ann.matchId.empty());
    ASSERT_NE(ann.matchId, bob.matchId);
    for (const GenuineRun* run : {&ann, &bob, &late, &old, &plain}) board.Submit(run->matchId, run->username, run->score, run->recording);

    // Before the verifier has judged them, no day lists them.
    EXPECT_EQ(nlohmann::json::parse(board.Get("get?daily=" + today))["matches"].size(), 0u);
    const Finished judged = board.Judge();
    EXPECT_EQ(judged.code, 0) << judged.output;
    for (const auto& [mid, verdict] : board.Verdicts()) EXPECT_EQ(verdict.status, "verified") << mid << ": " << verdict.reason;

    const auto day = nlohmann::json::parse(board.Get("get?daily=" + today));
    EXPECT_EQ(day["daily"], today);
    ASSERT_EQ(day["matches"].size(), 2u) << day.dump();
    const bool bobFirst = std::stoi(bob.score) > std::stoi(ann.score);
    EXPECT_EQ(day["matches"][bobFirst ? 0 : 1]["username"], "Bob");
    EXPECT_EQ(day["matches"][bobFirst ? 1 : 0]["username"], "Ann");
    for (const auto& entry : day["matches"]) EXPECT_EQ(entry["run"], "verified");
    // Yesterday's challenge sent today still counts for yesterday; one sent months after its day
    // does not.
    const auto before = nlohmann::json::parse(board.Get("get?daily=" + yesterday));
    ASSERT_EQ(before["matches"].size(), 1u) << before.dump();
    EXPECT_EQ(before["matches"][0]["match_id"], late.matchId);
    EXPECT_EQ(nlohmann::json::parse(board.Get("get?daily=2026-06-01"))["matches"].size(), 0u);
    // The main board lists the ordinary run and none of the daily ones.
    const auto main = nlohmann::json::parse(board.Get("get"));
    ASSERT_EQ(main["matches"].size(), 1u) << main.dump();
    EXPECT_EQ(main["matches"][0]["match_id"], plain.matchId);

    // A day's board keeps its entries, whatever comes after it.
    const GenuineRun another = PlayGenuineRun(36, "Pia");
    board.Submit(another.matchId, "Pia", another.score, another.recording);
    EXPECT_EQ(board.Judge().code, 0);
    EXPECT_EQ(nlohmann::json::parse(board.Get("get?daily=" + today)), day);

    for (const char* bad : {"2027-02-30", "yesterday", "2027-1-2", "2027-01-02'--"}) {
        httplib::Client client(board.Origin());
        const auto r = client.Get((kBase + "get?daily=" + bad).c_str());
        ASSERT_TRUE(r) << bad;
        EXPECT_EQ(r->status, 400) << bad;
        EXPECT_NE(r->body.find("daily takes a date as YYYY-MM-DD"), std::string::npos) << r->body;
    }
}

TEST(Verdicts, HostileRecordingsEndWithTheirReasonAndTheNextRunIsServed) {
    // Caps high enough to let a 100 MB line through to the verifier's own bounds.
    const std::string cap = std::to_string(110 << 20);
    Leaderboard board({"--max-run-bytes", cap});
    ASSERT_TRUE(board.started()) << board.Output();
    const std::string header = Header();
    std::string manyFingers = header, manyEvents = header, outOfOrder = header;
    for (int i = 0; i < 1000000; ++i) manyFingers += "frame 5 touch begin " + std::to_string(i) + " 10 10\n";
    for (int i = 0; i < 1000000; ++i) manyEvents += "frame 5 touch move " + std::to_string(i % 5) + " 10 10\n";
    for (int i = 0; i < 3000000; ++i) outOfOrder += "frame " + std::to_string(400000 - i / 8) + " mouse move 1 1\n";
    struct Case {
        std::string what, recording, reason;
    };
    const std::vector<Case> cases = {
        {"endless", header + "frames 1000000000000\n", "too long: 1000000000000 frames, at most 540000 (9000 s) are judged"},
        {"wrapping", header + "frames -1\n", "malformed at line 5: 'frames' needs a whole number"},
        {"a million fingers", manyFingers + "frames 60\n", "malformed at line 37: finger id 32 is out of range (0 to 31)"},
        {"a million events", manyEvents + "frames 60\n", "malformed at line 1005: more than 1000 input events at frame 5"},
        {"out of order", outOfOrder + "frames 400000\n",
         "malformed at line 13: frame 399999 comes after frame 400000: a recording keeps frame order"},
        {"a 100 MB line", header + "frame 1 text " + std::string(100 << 20, 'a') + "\nframes 60\n",
         "malformed at line 5: longer than the 1048576 bytes a line may hold"},
        {"another game", "version 0123456789abcdef\nscene survival\nframes 60\n",
         std::string("recorded by game version 0123456789abcdef, this verifier is ") + Arcwyn::GameVersion()},
    };
    std::vector<std::string> mids;
    for (const Case& c : cases) {
        mids.push_back(NewMatchId());
        board.Submit(mids.back(), "x", "1", c.recording);
    }
    const GenuineRun genuine = PlayGenuineRun(31, "Eve");
    board.Submit(genuine.matchId, "Eve", genuine.score, genuine.recording);

    const Finished judged = board.Judge({"--max-run-bytes", cap});
    EXPECT_EQ(judged.code, 0) << judged.output;
    const auto verdicts = board.Verdicts();
    for (size_t i = 0; i < cases.size(); ++i) {
        const StoredVerdict& v = verdicts.at(mids[i]);
        EXPECT_EQ(v.status, i + 1 == cases.size() ? "other version" : "failed") << cases[i].what;
        EXPECT_EQ(v.reason, cases[i].reason) << cases[i].what;
        std::printf("hostile run \"%s\": %s in %lld ms\n", cases[i].what.c_str(), v.reason.c_str(),
                    static_cast<long long>(v.judgeMs));
    }
    EXPECT_EQ(verdicts.at(genuine.matchId).status, "verified") << verdicts.at(genuine.matchId).reason;
}

// A replay that crashes, spins, hangs or grows is ended by the sandbox and judged failed; the
// verifier goes on with the next run (arcwyn-verifier-misbehaving: recordings ask it to).
class Misbehaving : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(Misbehaving, TheReplayIsEndedAndTheNextRunServed) {
    const auto [how, reason] = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (std::string(how) == "grow") GTEST_SKIP() << "the sanitizer builds' replays have no address-space cap";
#endif
    Leaderboard board;
    ASSERT_TRUE(board.started()) << board.Output();
    const std::string bad = NewMatchId();
    board.Submit(bad, "x", "1", Header() + "# misbehave: " + how + "\nframes 60\n");
    const GenuineRun genuine = PlayGenuineRun(41, "Eve");
    board.Submit(genuine.matchId, "Eve", genuine.score, genuine.recording);
    const Finished judged = board.Judge({"--memory-mb", "512"}, MisbehavingVerifierBinary());
    EXPECT_EQ(judged.code, 0) << judged.output;
    const auto verdicts = board.Verdicts();
    EXPECT_EQ(verdicts.at(bad).status, "failed");
    EXPECT_EQ(verdicts.at(bad).reason.rfind(reason, 0), 0u) << verdicts.at(bad).reason;
    std::printf("misbehaving replay \"%s\": %s in %lld ms\n", how, verdicts.at(bad).reason.c_str(),
                static_cast<long long>(verdicts.at(bad).judgeMs));
    EXPECT_EQ(verdicts.at(genuine.matchId).status, "verified") << verdicts.at(genuine.matchId).reason;
}

INSTANTIATE_TEST_SUITE_P(Replays, Misbehaving,
                         // (Under the sanitizers a crash ends in their report and exit code 1.)
                         ::testing::Values(std::pair{"crash", "the replay crashed ("},
                                           // On a loaded machine the wall clock may run out before the CPU budget does.
                                           std::pair{"spin", "over its time: past"},
                                           std::pair{"sleep", "over its time: past the wall-clock limit"},
                                           std::pair{"grow", "the replay crashed ("}),
                         [](const auto& info) { return std::string(info.param.first); });
