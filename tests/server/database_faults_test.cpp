// The server when its database stalls, is locked by another process, or is brand new and
// shared by servers starting at the same moment.
#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include "engine/core/random.h"
#include "tests/support/test_support.h"
#include "tests/server/own_postgres.h"
#include "tests/server/server_process.h"

using namespace std::chrono_literals;
using server_testing::OwnPostgres;
using server_testing::ServerProcess;

namespace {

const std::string kBase = "/wp-json/leaderboard/v1/";
// Compared with the server's message word for word, so a change of wording there must be made here
// too.
constexpr const char* kUnavailable = "The leaderboard is not available right now; please try again later.";

std::string NewMatchId() { return "mid" + engine::NewGuidHex(); }

// A default Answer, with status 0 and an empty body, stands for a request that got no reply. It
// equals no status that a test expects.
struct Answer {
    int status = 0;
    std::string body;
    // null when the body is no JSON (so that a missing answer fails an expectation, not the test program)
    nlohmann::json json() const {
        auto parsed = nlohmann::json::parse(body, nullptr, false);
        return parsed.is_discarded() ? nlohmann::json() : parsed;
    }
    // The answer's "message", or "" when it has none.
    std::string message() const {
        const auto j = json();
        return j.is_object() && j.contains("message") && j["message"].is_string() ? j["message"].get<std::string>() : "";
    }
};

// An empty `form` sends a GET, anything else a POST. Each call makes its own client and so its own
// connection, which lets many threads call it at once.
Answer Request(const ServerProcess& s, const std::string& path, const std::string& form = "") {
    httplib::Client client(s.origin());
    client.set_read_timeout(20, 0);  // far longer than any answer here should take
    const auto r = form.empty() ? client.Get(path.c_str())
                                : client.Post(path.c_str(), form, "application/x-www-form-urlencoded");
    return r ? Answer{r->status, r->body} : Answer{};
}

std::string Form(const std::string& mid, int score) {
    return "match_id=" + mid + "&username=stall&score=" + std::to_string(score);
}

// Polls every `every` until `path` answers `status`; a minute at most only bounds a hang.
bool Becomes(const ServerProcess& s, const std::string& path, int status, std::chrono::milliseconds every = 100ms) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
        if (Request(s, path).status == status) return true;
        std::this_thread::sleep_for(every);
    }
    return false;
}

// The request once the database keeps the server's time-out again: a 503 is asked again, as the
// game does (Retry-After), for a minute at most. A database that has just come back, on a
// loaded machine, can take longer than the short --db-timeout-ms these servers run with (the
// backlog of the stall, a busy disk) and is refused then, which is no fault.
Answer Settled(const ServerProcess& s, const std::string& path, const std::string& form = "") {
    const auto until = std::chrono::steady_clock::now() + 60s;
    Answer answer = Request(s, path, form);
    while (answer.status == 503 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(100ms);
        answer = Request(s, path, form);
    }
    return answer;
}

TEST(DatabaseFaults, AFrozenPostgresGetsQuickReadableRefusalsAndNothingHalfSaved) {
    ASSERT_FALSE(server_testing::SharedPostgresUrl().empty()) << server_testing::kNoSharedPostgres;
    OwnPostgres pg;
    ASSERT_FALSE(pg.url().empty()) << pg.failure();
    ServerProcess server({"--db", pg.url(), "--db-timeout-ms", "300", "--board-cache-ms", "0", "--threads", "8",
                          "--max-queued", "16", "--posts-per-minute", "0", "--max-connections-per-address", "1000",
                          "--quiet"});
    ASSERT_TRUE(server.started()) << server.Output();
    ASSERT_EQ(Request(server, kBase + "add", Form(NewMatchId(), 1)).json()["error"], false);

    pg.Freeze();
    const auto frozenAt = std::chrono::steady_clock::now();
    std::vector<std::string> mids(40);
    std::vector<Answer> answers(mids.size());
    std::vector<std::thread> clients;
    for (size_t i = 0; i < mids.size(); ++i) {
        mids[i] = NewMatchId();
        clients.emplace_back([&, i] { answers[i] = Request(server, kBase + "add", Form(mids[i], static_cast<int>(i))); });
    }
    EXPECT_TRUE(Becomes(server, kBase + "health", 503, 20ms)) << "health tells the database does not answer";
    std::cout << "health turned 503 " << std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - frozenAt).count()
              << " ms after the database froze" << std::endl;
    EXPECT_EQ(Request(server, "/healthz").json()["status"], "database unavailable");
    const Answer get = Request(server, kBase + "get");
    EXPECT_EQ(get.status, 503);
    EXPECT_EQ(get.message(), kUnavailable);
    EXPECT_EQ(Request(server, "/nowhere").status, 404) << "paths without a database never wait for it" << server.Output();
    for (auto& t : clients) t.join();
    for (const Answer& a : answers) {
        EXPECT_EQ(a.status, 503) << "every add is answered: " << a.body;
        EXPECT_FALSE(a.message().empty()) << a.body;
    }

    pg.Thaw();
    EXPECT_TRUE(Becomes(server, kBase + "health", 200));
    // Each refused score was saved whole or not at all: a resend finds out and the board holds
    // each one once.
    for (size_t i = 0; i < mids.size(); ++i) {
        const Answer again = Settled(server, kBase + "add", Form(mids[i], static_cast<int>(i)));
        EXPECT_EQ(again.json()["error"], false) << again.body;
    }
    EXPECT_EQ(Settled(server, kBase + "get").json()["matches"].size(), mids.size() + 1);
}

TEST(DatabaseFaults, ALockedSqliteFileRefusesAddsQuicklyAndStillServesReads) {
    const std::string path = testing_support::MakeTempDir("locked-sqlite") + "/lb.sqlite3";
    ServerProcess server({"--db", "sqlite:" + path, "--db-timeout-ms", "300", "--board-cache-ms", "0", "--quiet"});
    ASSERT_TRUE(server.started()) << server.Output();
    const std::string first = NewMatchId();
    ASSERT_EQ(Request(server, kBase + "add", Form(first, 5)).json()["error"], false);

    sqlite3* other = nullptr;  // another process's long write transaction
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Answer refused = Request(server, kBase + "add", Form(NewMatchId(), 6));
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.message(), kUnavailable);
    EXPECT_EQ(Request(server, kBase + "get").json()["matches"].size(), 1u);
    EXPECT_EQ(Request(server, kBase + "health").status, 200);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Settled(server, kBase + "add", Form(NewMatchId(), 7)).json()["error"], false);
}

TEST(DatabaseFaults, ServersStartingTogetherOnAnEmptyDatabaseAllComeUp) {
    const std::string shared = server_testing::SharedPostgresUrl();
    ASSERT_FALSE(shared.empty()) << server_testing::kNoSharedPostgres;
    std::random_device seed;
    for (int round = 0; round < 3; ++round) {
        std::string error;
        const std::string db = server_testing::CreateDatabase(
            shared, "arcwyn_start_" + std::to_string(std::uniform_int_distribution<uint32_t>()(seed)), error);
        ASSERT_FALSE(db.empty()) << error;
        std::vector<std::unique_ptr<ServerProcess>> servers(4);
        std::vector<std::thread> starting;
        for (auto& s : servers)
            starting.emplace_back([&s, &db] { s = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db, "--quiet"}); });
        for (auto& t : starting) t.join();
        for (const auto& s : servers) {
            ASSERT_TRUE(s->started()) << s->Output();
            EXPECT_EQ(Request(*s, kBase + "add", Form(NewMatchId(), 1)).json()["error"], false);
        }
    }
}

// Each round on a file of its own: the race is at the file's first moments.
TEST(DatabaseFaults, ServersStartingTogetherOnANewSqliteFileAllComeUp) {
    for (int round = 0; round < 5; ++round) {
        const std::string db = "sqlite:" + testing_support::MakeTempDir("start-sqlite") + "/lb.sqlite3";
        std::vector<std::unique_ptr<ServerProcess>> servers(4);
        std::vector<std::thread> starting;
        for (auto& s : servers)
            starting.emplace_back([&s, &db] { s = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db, "--quiet"}); });
        for (auto& t : starting) t.join();
        // The round number is in the message because a lost race may show in only one of the five
        // rounds.
        for (const auto& s : servers) ASSERT_TRUE(s->started()) << "round " << round << ": " << s->Output();
    }
}

}  // namespace
