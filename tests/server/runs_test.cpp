// Runs on the real server process, over SQLite and (when ARCWYN_TEST_POSTGRES_URL names a
// database) PostgreSQL: a run is taken only for a stored score without one, within its size
// caps; the board says each entry's run state, leaves failed runs out, and serves verified
// recordings. Verdicts are written through the verifiers' own run queue.
#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

#include "engine/core/random.h"
#include "engine/core/wall_clock.h"
#include "server/store/run_bytes.h"
#include "server/store/run_queue.h"
#include "server/store/sqlite_db.h"
#include "server/store/submission.h"
#include "tests/server/own_postgres.h"
#include "tests/server/raw_http.h"
#include "tests/server/server_process.h"
#include "tests/support/test_support.h"

using server_testing::ServerProcess;

namespace {

// Routes are appended straight to this prefix, so it has to end in a slash: kBase + "get" gives
// "/wp-json/leaderboard/v1/get".
const std::string kBase = "/wp-json/leaderboard/v1/";
// The body the server accepts as a run throughout these tests. Cases that need distinct recordings
// append a line to it, such as "# " plus the match id.
const std::string kRecording = "# arcwyn recording\nseed 5\nscene survival\nframe 1 screen 1280 720 96\nframes 60\n";

// Random ids keep cases apart from rows that other tests leave in a shared database. The "mid"
// prefix is part of the accepted form, while "mid-bad" is refused as no match id at all.
std::string NewMatchId() { return "mid" + engine::NewGuidHex(); }

// Holds a copy of a reply, so it outlives the client that fetched it. Status 0 means no response
// came, which fails any check for a real HTTP status.
struct Answer {
    int status = 0;
    std::string body;
    httplib::Headers headers;
    // Parses without exceptions. A body that is not JSON becomes a null value, so a["error"]
    // compares unequal and the case fails with its own message instead of throwing.
    nlohmann::json json() const {
        auto parsed = nlohmann::json::parse(body, nullptr, false);
        return parsed.is_discarded() ? nlohmann::json() : parsed;
    }
};

// Each case runs once per backend name and gets a server process of its own. Requests go over
// HTTP, while JudgeAll opens the same database from the test process, so verdicts reach the server
// only through the stored rows.
class RunsTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            const std::string url = server_testing::SharedPostgresUrl();
            ASSERT_FALSE(url.empty()) << server_testing::kNoSharedPostgres;
            database_ = url;
            // The cases judge every waiting run of the shared database (JudgeAll): one at a time.
            queueLock_ = ::open((std::filesystem::temp_directory_path() / "arcwyn-runs-test-queue.lock").c_str(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(queueLock_, 0);
            // Blocks until any other test process lets go of the lock. The lock lasts as long as
            // the open file does, so it is held for the whole case and ends with the close in
            // TearDown.
            ASSERT_EQ(::flock(queueLock_, LOCK_EX), 0);
        } else {
            database_ = "sqlite:" + testing_support::MakeTempDir("runs-db") + "/leaderboard.sqlite3";
        }
        std::random_device seed;
        // Board() is compared with exact maps, which works on a shared database only if no other
        // test uses the same season. The upper bound of 2,000,000,000 still fits a 32-bit int.
        season_ = static_cast<int>(std::uniform_int_distribution<int>(1000, 2000000000)(seed));
        // Cases read the board right after a post or a verdict, hence a cache time of 0 ms. The
        // 100000-byte run cap is the number the sizes in the gzip test are chosen around, so the
        // two must change together.
        server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--db", database_, "--season", std::to_string(season_), "--board-cache-ms", "0", "--max-run-bytes", "100000",
            "--posts-per-minute", "0"});
        ASSERT_TRUE(server_->started()) << server_->Output();
    }

    // Posts the score as form fields. A run is accepted only after this has succeeded for the same
    // match id.
    Answer Add(const std::string& mid, const std::string& name, int score) {
        httplib::Client client(server_->origin());
        const auto r = client.Post((kBase + "add").c_str(), httplib::Params{{"match_id", mid}, {"username", name}, {"score", std::to_string(score)}});
        return r ? Answer{r->status, r->body, r->headers} : Answer{};
    }
    // The match id travels in the query and the recording is the raw body. The gzip flag only adds
    // the header: the caller must pass bytes that are already packed.
    Answer SendRun(const std::string& mid, const std::string& body, bool gzip = false) {
        httplib::Client client(server_->origin());
        httplib::Headers headers;
        if (gzip) headers.emplace("Content-Encoding", "gzip");
        const auto r = client.Post((kBase + "run?match_id=" + mid).c_str(), headers, body, "text/plain");
        return r ? Answer{r->status, r->body, r->headers} : Answer{};
    }
    // Decompression is off so that body holds the bytes exactly as sent. The default "identity"
    // asks for an unpacked answer, and passing "gzip" lets a test examine the packed one.
    Answer Fetch(const std::string& path, const char* acceptEncoding = "identity") {
        httplib::Client client(server_->origin());
        client.set_decompress(false);
        const auto r = client.Get(path.c_str(), httplib::Headers{{"Accept-Encoding", acceptEncoding}});
        return r ? Answer{r->status, r->body, r->headers} : Answer{};
    }
    // Every entry of get (or get?verified=1): match id -> run state.
    std::map<std::string, std::string> Board(const std::string& query = "") {
        // The map is sorted by match id, so the ranking is lost here. A test of the order has to
        // read the rows itself, as the daily test does.
        std::map<std::string, std::string> runs;
        const nlohmann::json board = Fetch(kBase + "get" + query).json();
        for (const auto& row : board["matches"]) runs[row["match_id"]] = row["run"];
        return runs;
    }
    // Judges every waiting run as a verifier would: this test's as it says, any other (of a
    // test sharing the PostgreSQL database) as failed.
    // `dailyOf` gives the day a run's replay found it to be the daily challenge of.
    void JudgeAll(const std::map<std::string, std::string>& statusOf, const std::map<std::string, std::string>& dailyOf = {}) {
        auto queue = leaderboard::OpenRunQueue(database_, {});
        size_t judged = 0;
        // Empties the queue, not just this test's part of it. A run that should stay pending must
        // therefore be sent after this call.
        while (const auto run = queue->Take()) {
            const auto it = statusOf.find(run->matchId);
            const std::string status = it == statusOf.end() ? "failed" : it->second;
            leaderboard::Verdict verdict = leaderboard::Verdict::Of(status, status == "failed" ? "score differs" : "");
            // The day is set whatever the status is, so a failed run can carry one too. The daily
            // test uses this to show that the day alone does not list a run.
            if (const auto day = dailyOf.find(run->matchId); day != dailyOf.end()) verdict.daily = day->second;
            ASSERT_TRUE(queue->Judge(verdict));
            judged += it != statusOf.end();
        }
        // Only runs named in statusOf were counted. If three are named and one of them was never
        // waiting, the count is 2 and the case fails here instead of at a puzzling board
        // comparison later.
        EXPECT_EQ(judged, statusOf.size());
    }

    void TearDown() override {
        // The server goes first: once the lock is released, another test may start judging the
        // shared queue, and this case's server should no longer be using that database.
        server_.reset();
        if (queueLock_ >= 0) ::close(queueLock_);
    }

    // Given to the server as --db and to OpenRunQueue by JudgeAll; both must name the same
    // database for a verdict to show on the board.
    std::string database_;
    int season_ = 0;
    std::unique_ptr<ServerProcess> server_;
    // Stays -1 with SQLite, where each case has a database file of its own and needs no lock.
    int queueLock_ = -1;
};

// The parameter doubles as the name suffix, so a case shows up as Backends/RunsTest.<case>/sqlite
// and can be filtered by backend.
INSTANTIATE_TEST_SUITE_P(Backends, RunsTest, ::testing::Values("sqlite", "postgresql"), [](const auto& info) { return info.param; });

// Works through one match id in order: refused while it has no score, then accepted once, then
// compared with what is stored. The two tables cannot be swapped or merged, as the Add between
// them changes the answers.
TEST_P(RunsTest, ARunIsTakenOnceForAStoredScoreAndResentRunsAreKnown) {
    const std::string mid = NewMatchId();
    struct Case {
        std::string what, mid, body;
        int status;
        bool error;
        std::string message;
    };
    // A well-formed id without a score gives 404, while a missing or malformed id gives 400 with a
    // hint on the format.
    const std::vector<Case> before = {
        {"unknown match", mid, kRecording, 404, true, "No score was sent for this match; a run follows its score."},
        {"no match id", "", kRecording, 400, true, "A run is sent as run?match_id= with the match id of its score."},
        {"not a match id", "mid-bad", kRecording, 400, true, "A run is sent as run?match_id= with the match id of its score."},
    };
    for (const Case& c : before) {
        const Answer a = SendRun(c.mid, c.body);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        EXPECT_EQ(a.json()["error"], c.error) << c.what;
        EXPECT_EQ(a.json()["message"], c.message) << c.what;
    }
    ASSERT_EQ(Add(mid, "Ann", 40).status, 200);
    EXPECT_EQ(Board()[mid], "none");
    // The rows depend on each other. The empty body must not use up the match's one run, or
    // "first" would fail; "resent" has the same bytes and counts as success; the last row adds one
    // line and so conflicts with 409.
    const std::vector<Case> after = {
        {"empty", mid, "", 400, true, "The run is empty."},
        {"first", mid, kRecording, 200, false, "Run saved; it is checked shortly."},
        {"resent", mid, kRecording, 200, false, "already saved"},
        {"another run", mid, kRecording + "frame 2 touch begin 0 1 1\n", 409, true, "Another run was already sent for this match."},
    };
    for (const Case& c : after) {
        const Answer a = SendRun(c.mid, c.body);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        EXPECT_EQ(a.json()["error"], c.error) << c.what;
        EXPECT_EQ(a.json()["message"], c.message) << c.what;
    }
    // Neither the repeat nor the refused second recording has moved the stored run out of its
    // waiting state.
    EXPECT_EQ(Board()[mid], "pending");
}

TEST_P(RunsTest, GzipIsTakenWithinTheCapUnpackedAndDamageOrBombsAreRefused) {
    // One match per outcome, since a match takes a single run and an accepted one would hide the
    // result of the next attempt.
    const std::string plain = NewMatchId(), packed = NewMatchId(), bomb = NewMatchId(), damaged = NewMatchId(), big = NewMatchId();
    for (const auto& mid : {plain, packed, bomb, damaged, big}) ASSERT_EQ(Add(mid, "p", 1).status, 200);
    EXPECT_EQ(SendRun(packed, leaderboard::Gzip(kRecording), true).status, 200);
    // 100,000 bytes is this server's cap, as sent and unpacked.
    const Answer bombed = SendRun(bomb, leaderboard::Gzip(std::string(200000, 'a')), true);
    // 200,000 equal letters pack to far less than the cap, so the size as sent passes and only the
    // unpacked size can cause this 413.
    EXPECT_EQ(bombed.status, 413) << bombed.body;
    EXPECT_EQ(bombed.json()["message"], "The run is larger than the 100000 bytes allowed.");
    std::string broken = leaderboard::Gzip(kRecording);
    // A gzip stream ends in an 8-byte trailer with checksum and length. Cutting 6 bytes leaves 2
    // of them, so the damage lies at the very end, after all the packed data.
    broken.resize(broken.size() - 6);
    const Answer cut = SendRun(damaged, broken, true);
    EXPECT_EQ(cut.status, 400);
    EXPECT_EQ(cut.json()["message"], "The run's gzip data is damaged.");
    // One byte above the cap and not packed, so here the size as sent is what gets refused.
    const Answer large = SendRun(big, std::string(100001, 'a'));
    EXPECT_EQ(large.status, 413) << large.body;
    EXPECT_EQ(large.json()["error"], true);
    // Refusals store nothing: the same matches take a good run afterwards.
    for (const auto& mid : {bomb, damaged, big}) EXPECT_EQ(SendRun(mid, kRecording).status, 200) << mid;
    EXPECT_EQ(SendRun(plain, kRecording).status, 200);

    // A body larger than the score cap is refused on other paths as before.
    server_testing::RawConnection raw(server_->port());
    ASSERT_TRUE(raw.connected());
    // A chunked request states no length in advance. The head is written by hand and no chunk ever
    // follows, so the 411 (Length Required) has to come from the headers alone.
    raw.Send("POST " + kBase + "run?match_id=" + plain + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
    ASSERT_TRUE(raw.AwaitResponses(1, std::chrono::seconds(5)));
    EXPECT_NE(raw.received().find("411"), std::string::npos) << raw.received();
}

TEST_P(RunsTest, TheBoardSaysEachRunsStateLeavesFailedOnesOutAndServesVerifiedRecordings) {
    const std::string verified = NewMatchId(), failed = NewMatchId(), pending = NewMatchId(), other = NewMatchId(),
                      none = NewMatchId();
    int score = 50;
    // Scores run from 50 down to 46 in list order. The player name takes the four characters after
    // "mid", so the full match id can't reach the page through the name.
    for (const auto& mid : {verified, failed, pending, other, none}) ASSERT_EQ(Add(mid, "n " + mid.substr(3, 4), score--).status, 200);
    for (const auto& mid : {verified, failed, other}) ASSERT_EQ(SendRun(mid, kRecording + "# " + mid + "\n").status, 200);
    // Must come before the pending run is sent: JudgeAll takes every waiting run and would mark an
    // unnamed one as failed.
    JudgeAll({{verified, "verified"}, {failed, "failed"}, {other, "other version"}});
    ASSERT_EQ(SendRun(pending, kRecording).status, 200);

    EXPECT_EQ(Board(), (std::map<std::string, std::string>{
                           {verified, "verified"}, {pending, "pending"}, {other, "other version"}, {none, "none"}}));
    EXPECT_EQ(Board("?verified=1"), (std::map<std::string, std::string>{{verified, "verified"}}));
    const std::string page = Fetch(kBase + "board").body;
    EXPECT_EQ(page.find(failed), std::string::npos);
    EXPECT_NE(page.find("<tr class=\"verified\">"), std::string::npos);
    // The link is relative to the board page and leads to the same run/ route that is fetched
    // below.
    EXPECT_NE(page.find("href=\"run/" + verified + "\""), std::string::npos);
    EXPECT_NE(page.find(pending), std::string::npos);

    const Answer plainRun = Fetch(kBase + "run/" + verified);
    EXPECT_EQ(plainRun.status, 200);
    // The recording comes back byte for byte, including the line that names its match.
    EXPECT_EQ(plainRun.body, kRecording + "# " + verified + "\n");
    const Answer packedRun = Fetch(kBase + "run/" + verified, "gzip");
    EXPECT_EQ(packedRun.status, 200);
    EXPECT_EQ(packedRun.headers.find("Content-Encoding")->second, "gzip");
    // Unpacking the gzip answer has to give exactly the plain one, so both encodings serve the
    // same recording.
    EXPECT_EQ(leaderboard::Gunzip(packedRun.body, 1 << 20).bytes, plainRun.body);
    // Runs that exist but are not verified get the same 404 as a score without a run and as an id
    // that was never sent.
    for (const auto& mid : {failed, pending, other, none, std::string("nothing")}) {
        const Answer a = Fetch(kBase + "run/" + mid);
        EXPECT_EQ(a.status, 404) << mid;
        EXPECT_EQ(a.json()["error"], true) << mid;
    }
}

// A day's board over either database: the verified runs its replays found to be that day's
// challenge, best first, whatever season they were sent in; never on the main board.
TEST_P(RunsTest, ADaysBoardListsItsVerifiedDailyRunsApartFromTheMainBoard) {
    const std::string today = engine::WallClock::UtcDate();
    // Going through the day number makes the step back work across month and year ends: the day
    // before 1 January is 31 December.
    const std::string yesterday = engine::WallClock::DateOfDay(*engine::WallClock::DayNumber(today) - 1);
    const std::string best = NewMatchId(), second = NewMatchId(), failedDaily = NewMatchId(), pendingDaily = NewMatchId(),
                      ofYesterday = NewMatchId(), plain = NewMatchId();
    // "second" is sent before "best", so the expected order can't come from insertion. The failed
    // and pending runs have the highest scores, 99 and 98, and would lead the list if they were
    // not left out.
    const std::pair<std::string, int> scores[] = {{second, 40}, {best, 70}, {failedDaily, 99}, {pendingDaily, 98},
                                                  {ofYesterday, 60}, {plain, 50}};
    for (const auto& [mid, score] : scores) {
        ASSERT_EQ(Add(mid, "n " + mid.substr(3, 4), score).status, 200);
        if (mid != pendingDaily) {
            ASSERT_EQ(SendRun(mid, kRecording + "# " + mid + "\n").status, 200);
        }
    }
    JudgeAll({{best, "verified"}, {second, "verified"}, {failedDaily, "failed"}, {ofYesterday, "verified"}, {plain, "verified"}},
             {{best, today}, {second, today}, {failedDaily, today}, {ofYesterday, yesterday}});
    // Sent only now so that JudgeAll could not take it. It has no verdict and therefore no day
    // yet.
    ASSERT_EQ(SendRun(pendingDaily, kRecording).status, 200);

    // (A PostgreSQL database shared with other runs of the tests may hold other days' runs of
    // today: only this test's are looked at.)
    const std::set<std::string> mine = {best, second, failedDaily, pendingDaily, ofYesterday, plain};
    // Returns ids in the order the server lists them, unlike Board(), because the ranking is part
    // of what is checked.
    auto listed = [&](const std::string& query) {
        std::vector<std::string> ids;
        const nlohmann::json board = Fetch(kBase + "get" + query).json();
        for (const auto& row : board["matches"])
            if (mine.count(row["match_id"])) ids.push_back(row["match_id"]);
        return ids;
    };
    const nlohmann::json day = Fetch(kBase + "get?daily=" + today).json();
    EXPECT_EQ(day["daily"], today);
    EXPECT_EQ(listed("?daily=" + today), (std::vector<std::string>{best, second}));
    EXPECT_EQ(listed("?daily=" + yesterday), (std::vector<std::string>{ofYesterday}));
    // A valid date without runs gives an empty list, whereas the malformed date at the end of this
    // test gives 400.
    EXPECT_TRUE(listed("?daily=2001-01-01").empty());
    // The main board: the ordinary run, and the one not judged yet (it may be anything).
    EXPECT_EQ(Board(), (std::map<std::string, std::string>{{plain, "verified"}, {pendingDaily, "pending"}}));
    EXPECT_EQ(Board("?verified=1"), (std::map<std::string, std::string>{{plain, "verified"}}));
    EXPECT_EQ(Fetch(kBase + "get?daily=" + today + "x").status, 400);
}

// A database made before runs had a day (the runs table without its column) is brought up to
// date by the first server that opens it, and keeps what it held.
TEST(RunsSchema, AnOlderDatabaseGainsTheDailyColumnAndKeepsItsRuns) {
    const std::string path = testing_support::MakeTempDir("runs-old-db") + "/leaderboard.sqlite3";
    const std::string mid = NewMatchId();
    {
        // The inner scope closes this connection before a server opens the file.
        leaderboard::SqliteDb db(path, std::chrono::seconds(5), nullptr);
        // This is the old layout, written out on purpose. Adding the newer column here would leave
        // the servers nothing to upgrade and the test would prove nothing.
        db.Exec("CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, season INTEGER NOT NULL,"
                " match_id TEXT NOT NULL UNIQUE, username TEXT NOT NULL, score INTEGER NOT NULL,"
                " submitted_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')));"
                "CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, match_id TEXT NOT NULL UNIQUE,"
                " recording BLOB NOT NULL, recording_bytes INTEGER NOT NULL, recording_sha256 TEXT NOT NULL,"
                " received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),"
                " status TEXT NOT NULL DEFAULT 'pending', reason TEXT NOT NULL DEFAULT '',"
                " judgements INTEGER NOT NULL DEFAULT 0, judged_at TEXT, judged_by TEXT, judge_ms INTEGER,"
                " version TEXT, seed TEXT, scene TEXT, frames INTEGER, state TEXT);");
        // The recording and hash are fillers, as nothing here replays or serves them. The entry is
        // in season 1, which both servers are started with, so it has to appear on their board.
        db.Exec(("INSERT INTO entries (season, match_id, username, score) VALUES (1, '" + mid + "', 'Ann', 12);"
                 "INSERT INTO runs (match_id, recording, recording_bytes, recording_sha256, status) VALUES ('" +
                 mid + "', x'00', 1, 'h', 'verified');").c_str());
    }
    // Two servers at once on the old file: one adds the column, the other finds it added.
    ServerProcess first({"--db", "sqlite:" + path, "--season", "1", "--board-cache-ms", "0"});
    // The first constructor returns only when its server serves or has given up, so this one opens
    // the file after that, while the first is still running.
    ServerProcess second({"--db", "sqlite:" + path, "--season", "1", "--board-cache-ms", "0"});
    ASSERT_TRUE(first.started()) << first.Output();
    ASSERT_TRUE(second.started()) << second.Output();
    httplib::Client client(first.origin());
    const auto board = client.Get((kBase + "get").c_str());
    ASSERT_TRUE(board);
    EXPECT_NE(board->body.find(mid), std::string::npos) << board->body;
    const auto day = client.Get((kBase + "get?daily=" + engine::WallClock::UtcDate()).c_str());
    ASSERT_TRUE(day);
    // Asks for a day's board on the upgraded file; the old row has no day, so only the status is
    // checked.
    EXPECT_EQ(day->status, 200) << day->body;
}

}  // namespace
