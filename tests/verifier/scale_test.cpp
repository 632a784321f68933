// Many verifiers on one PostgreSQL: 400 queued runs of about a minute each are judged exactly
// once by four verifiers, one of them killed with SIGKILL midway (its replay dies with it and
// its run goes to another), while get keeps answering. The runs are genuine (the bot's fights
// to a fall and a Send), so every one must come out verified. Under the sanitizers, whose
// replays are ten times slower, the queue holds 40.
#include <httplib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "server/store/run_bytes.h"
#include "tests/server/own_postgres.h"
#include "tests/server/server_process.h"
#include "tests/support/test_support.h"
#include "tests/verifier/genuine_run.h"
#include "tests/verifier/verifier_process.h"

using namespace verifier_testing;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kRuns = 40;
constexpr bool kSanitized = true;
#else
constexpr int kRuns = 400;
constexpr bool kSanitized = false;
#endif
constexpr int kVerifiers = 4;
constexpr int kMakers = 8;  // processes that play the runs
const std::string kBase = "/wp-json/leaderboard/v1/";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plays runs 0..count-1 (seed 1000 + i) in `kMakers` processes: run i is folder/i.txt with its
// add in folder/i.add ("match_id username score").
void PlayRuns(const std::string& folder, int count) {
    std::vector<pid_t> makers;
    for (int m = 0; m < kMakers; ++m) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i = m; i < count; i += kMakers) {
                const GenuineRun run = PlayGenuineRun(1000 + static_cast<uint64_t>(i), "p" + std::to_string(i));
                std::ofstream(folder + "/" + std::to_string(i) + ".txt", std::ios::binary) << run.recording;
                std::ofstream(folder + "/" + std::to_string(i) + ".add") << run.matchId << " " << run.username << " " << run.score;
            }
            _exit(0);
        }
        makers.push_back(pid);
    }
    for (const pid_t pid : makers) waitpid(pid, nullptr, 0);
}

size_t Judged(const std::map<std::string, StoredVerdict>& verdicts) {
    size_t n = 0;
    for (const auto& [mid, v] : verdicts) n += v.status != "pending";
    return n;
}

}  // namespace

TEST(Scale, FourVerifiersJudgeEveryQueuedRunOnceThoughOneIsKilledAndGetKeepsAnswering) {
    // Sanitised, the verifiers' replays are so slow that beside the rest of the suite the shared
    // cluster stops answering them in time: there it runs only on a cluster of one's own.
    const char* own = std::getenv("ARCWYN_TEST_POSTGRES_URL");
    if (kSanitized && (!own || !*own)) GTEST_SKIP() << "under the sanitizers only with ARCWYN_TEST_POSTGRES_URL set";
    const std::string url = server_testing::SharedPostgresUrl();
    ASSERT_FALSE(url.empty()) << "no PostgreSQL for the tests (the PostgresForTheTests fixture starts one)";
    std::random_device random;
    std::string error;
    const std::string database = server_testing::CreateDatabase(url, "verifier_scale_" + std::to_string(random()), error);
    ASSERT_FALSE(database.empty()) << error;

    const std::string folder = testing_support::MakeTempDir("scale-runs");
    PlayRuns(folder, kRuns);
    server_testing::ServerProcess server({"--db", database, "--posts-per-minute", "0", "--quiet"});
    ASSERT_TRUE(server.started()) << server.Output();
    httplib::Client client(server.origin());
    for (int i = 0; i < kRuns; ++i) {
        std::istringstream add(ReadFile(folder + "/" + std::to_string(i) + ".add"));
        std::string mid, name, score;
        add >> mid >> name >> score;
        ASSERT_FALSE(mid.empty()) << "run " << i << " was not played";
        const auto a = client.Post((kBase + "add").c_str(), httplib::Params{{"match_id", mid}, {"username", name}, {"score", score}});
        ASSERT_TRUE(a && a->status == 200) << i;
        const auto r = client.Post((kBase + "run?match_id=" + mid).c_str(), httplib::Headers{{"Content-Encoding", "gzip"}},
                                   leaderboard::Gzip(ReadFile(folder + "/" + std::to_string(i) + ".txt")), "text/plain");
        ASSERT_TRUE(r && r->status == 200) << i << ": " << (r ? r->body : "no answer");
    }

    // get, asked all along by a reader of the board.
    std::atomic<bool> reading{true};
    std::atomic<int> answered{0}, missed{0};
    std::atomic<int64_t> slowestMs{0};
    std::thread reader([&] {
        httplib::Client board(server.origin());
        board.set_read_timeout(5, 0);
        while (reading) {
            const auto start = std::chrono::steady_clock::now();
            const auto r = board.Get((kBase + "get").c_str());
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
            slowestMs = std::max<int64_t>(slowestMs, ms);
            (r && r->status == 200 ? answered : missed)++;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<VerifierProcess>> verifiers;
    for (int v = 0; v < kVerifiers; ++v)
        verifiers.push_back(std::make_unique<VerifierProcess>(std::vector<std::string>{
            "--db", database, "--poll-ms", "100", "--name", "verifier-" + std::to_string(v), "--work-dir",
            folder + "/work" + std::to_string(v), "--min-speed", "2"}));  // wide enough for the sanitizer builds
    bool killed = false;
    std::map<std::string, StoredVerdict> verdicts;
    const auto deadline = start + std::chrono::minutes(15);
    while (std::chrono::steady_clock::now() < deadline) {
        verdicts = StoredVerdicts(database);
        const size_t judged = Judged(verdicts);
        if (!killed && judged >= kRuns / 4) {
            verifiers[0]->Kill();  // midway through a run: every verifier is always in one
            killed = true;
        }
        if (judged == static_cast<size_t>(kRuns)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (size_t v = 1; v < verifiers.size(); ++v) EXPECT_EQ(verifiers[v]->Stop(), 0) << verifiers[v]->Output();
    reading = false;
    reader.join();

    ASSERT_TRUE(killed);
    ASSERT_EQ(verdicts.size(), static_cast<size_t>(kRuns));
    size_t verified = 0;
    for (const auto& [mid, v] : verdicts) {
        EXPECT_EQ(v.judgements, 1) << mid << " was judged " << v.judgements << " times";
        verified += v.status == "verified";
        EXPECT_EQ(v.status, "verified") << mid << ": " << v.reason;
    }
    EXPECT_EQ(missed.load(), 0);
    EXPECT_GT(answered.load(), 0);
    std::printf("%d runs judged by %d verifiers (one killed after %d) in %.1f s: %.0f runs a minute; %zu verified; "
                "get answered %d times, the slowest in %lld ms\n",
                kRuns, kVerifiers, kRuns / 4, seconds, kRuns / seconds * 60, verified, answered.load(),
                static_cast<long long>(slowestMs.load()));
}
