// The real server process on loopback, over SQLite and (when ARCWYN_TEST_POSTGRES_URL names a
// database) PostgreSQL: the same suite for both.
#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <set>

#include "engine/core/random.h"
#include "tests/server/load_clients.h"
#include "tests/server/own_postgres.h"
#include "tests/server/server_process.h"
#include "tests/support/test_support.h"

using server_testing::RunServerToExit;
using server_testing::ServerProcess;

namespace {

const std::string kBase = "/wp-json/leaderboard/v1/";

std::string NewMatchId() { return "mid" + engine::NewGuidHex(); }

struct Answer {
    int status = 0;
    std::string body;
    // null when the body is no JSON (so that a missing answer fails an expectation, not the test program)
    nlohmann::json json() const {
        auto parsed = nlohmann::json::parse(body, nullptr, false);
        return parsed.is_discarded() ? nlohmann::json() : parsed;
    }
};

class LeaderboardServerTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            const std::string url = server_testing::SharedPostgresUrl();
            ASSERT_FALSE(url.empty()) << server_testing::kNoSharedPostgres;
            database_ = url;
        } else {
            database_ = "sqlite:" + testing_support::MakeTempDir("server-db") + "/leaderboard.sqlite3";
        }
        // Tests share a PostgreSQL database: each keeps to seasons of its own.
        std::random_device seed;
        season_ = static_cast<int>(std::uniform_int_distribution<int>(1000, 2000000000)(seed));
    }

    std::unique_ptr<ServerProcess> Start(std::vector<std::string> extra = {}, int seasonOffset = 0) {
        std::vector<std::string> args = {"--db", database_, "--season", std::to_string(season_ + seasonOffset)};
        args.insert(args.end(), extra.begin(), extra.end());
        auto server = std::make_unique<ServerProcess>(args);
        EXPECT_TRUE(server->started()) << server->Output();
        return server;
    }

    static Answer Add(const ServerProcess& s, const std::string& mid, const std::string& name, const std::string& score,
                      const std::string& base = kBase) {
        httplib::Client client(s.origin());
        const httplib::Params form = {{"match_id", mid}, {"username", name}, {"score", score}};
        const auto r = client.Post((base + "add").c_str(), form);
        return r ? Answer{r->status, r->body} : Answer{};
    }
    static Answer Get(const ServerProcess& s, const std::string& path) {
        httplib::Client client(s.origin());
        const auto r = client.Get(path.c_str());
        return r ? Answer{r->status, r->body} : Answer{};
    }
    static nlohmann::json Board(const ServerProcess& s) { return Get(s, kBase + "get").json(); }

    std::string database_;
    int season_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST_P(LeaderboardServerTest, NamesComeBackIntactWithScoresAsStrings) {
    const auto server = Start();
    const std::vector<std::string> names = {"Ann Lee", "a&b=c", "say \"hi\" 'there'", "';DROP TABLE entries;--",
                                            "100% + more", "Zo\xC3\xAB \xE9\xAD\x94\xE6\xB3\x95 \xF0\x9F\x94\xA5"};
    std::vector<std::string> mids;
    for (size_t i = 0; i < names.size(); ++i) {
        mids.push_back(NewMatchId());
        const Answer a = Add(*server, mids.back(), names[i], std::to_string(100 - i));
        ASSERT_EQ(a.status, 200);
        EXPECT_EQ(a.json()["error"], false) << a.body;
    }
    const auto board = Board(*server);
    EXPECT_EQ(board["current_season"], season_);
    ASSERT_EQ(board["matches"].size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& row = board["matches"][i];
        EXPECT_EQ(row["match_id"], mids[i]);
        EXPECT_EQ(row["username"], names[i]);
        ASSERT_TRUE(row["score"].is_string());
        EXPECT_EQ(row["score"], std::to_string(100 - i));
    }
}

TEST_P(LeaderboardServerTest, HighestFirstEarlierFirstOnTiesWithPlacesInTheAnswer) {
    const auto server = Start({"--board-size", "3"});
    struct Step { int score; std::string message; };
    const std::vector<Step> steps = {{10, "Score saved: place 1 of 1"}, {30, "Score saved: place 1 of 2"},
                                     {10, "Score saved: place 3 of 3"}, {0, "Score saved: place 4 of 4"},
                                     {30, "Score saved: place 2 of 5"}};
    std::vector<std::string> mids;
    for (const Step& s : steps) {
        mids.push_back(NewMatchId());
        const Answer a = Add(*server, mids.back(), "p", std::to_string(s.score));
        EXPECT_EQ(a.json()["message"], s.message);
        EXPECT_EQ(a.json()["error"], false);
    }
    const auto matches = Board(*server)["matches"];
    ASSERT_EQ(matches.size(), 3u);  // the board size caps the list
    EXPECT_EQ(matches[0]["match_id"], mids[1]);
    EXPECT_EQ(matches[1]["match_id"], mids[4]);
    EXPECT_EQ(matches[2]["match_id"], mids[0]);
}

TEST_P(LeaderboardServerTest, RefusalsAnswer200WithAMessageAndStoreNothing) {
    const auto server = Start({"--max-score", "5000"});
    const std::string kept = NewMatchId();
    ASSERT_EQ(Add(*server, kept, "first", "40").json()["error"], false);
    struct Case { std::string mid, name, score, message; };
    const std::vector<Case> cases = {
        {kept, "second", "50", "This match was already sent; its first score stays."},
        {"mid123", "x", "1", "This match id is not valid."},
        {"MID" + engine::NewGuidHex(), "x", "1", "This match id is not valid."},
        {NewMatchId(), std::string(25, 'n'), "1", "The name is too long: at most 24 characters."},
        {NewMatchId(), "tab\there", "1", "The name cannot contain control characters."},
        {NewMatchId(), "x", "-3", "The score must be a whole number from 0 to 5000."},
        {NewMatchId(), "x", "5001", "The score must be a whole number from 0 to 5000."},
        {NewMatchId(), "x", "12abc", "The score must be a whole number from 0 to 5000."},
    };
    for (const Case& c : cases) {
        const Answer a = Add(*server, c.mid, c.name, c.score);
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.json()["error"], true) << c.message;
        EXPECT_EQ(a.json()["message"], c.message);
    }
    httplib::Client client(server->origin());
    const auto incomplete = client.Post((kBase + "add").c_str(), "match_id=" + NewMatchId(), "application/x-www-form-urlencoded");
    ASSERT_TRUE(incomplete);
    EXPECT_EQ(nlohmann::json::parse(incomplete->body)["message"],
              "The submission is incomplete: it needs match_id, username and score.");
    const auto notAForm = client.Post((kBase + "add").c_str(), "{}", "application/json");
    ASSERT_TRUE(notAForm);
    EXPECT_EQ(nlohmann::json::parse(notAForm->body)["message"], "The score must be sent as a web form.");

    const auto matches = Board(*server)["matches"];
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0]["username"], "first");
    EXPECT_EQ(matches[0]["score"], "40");
}

TEST_P(LeaderboardServerTest, EmptyNameIsShownAsAnonymousAndNamesAreTrimmed) {
    const auto server = Start();
    Add(*server, NewMatchId(), "", "3");
    Add(*server, NewMatchId(), "   Mira  ", "2");
    Add(*server, NewMatchId(), "\xE2\x80\x8B\xC2\xA0\xE3\x80\x80", "1");  // zero-width, no-break, ideographic spaces
    const auto matches = Board(*server)["matches"];
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0]["username"], "Anonymous");
    EXPECT_EQ(matches[1]["username"], "Mira");
    EXPECT_EQ(matches[2]["username"], "Anonymous");
}

TEST_P(LeaderboardServerTest, AResendOfTheSameScoreIsAlreadySavedAndAnotherScoreIsRefused) {
    const auto server = Start();
    const std::string mid = NewMatchId();
    ASSERT_EQ(Add(*server, mid, "Ann", "40").json()["message"], "Score saved: place 1 of 1");
    struct Case { std::string name, score; bool error; std::string message; };
    for (const Case& c : std::vector<Case>{
             {"Ann", "40", false, "already saved"},
             {"  Ann ", "40", false, "already saved"},  // the name as it was stored
             {"Ann", "41", true, "This match was already sent; its first score stays."},
             {"Bob", "40", true, "This match was already sent; its first score stays."}}) {
        const Answer a = Add(*server, mid, c.name, c.score);
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.json()["error"], c.error) << c.name << " " << c.score;
        EXPECT_EQ(a.json()["message"], c.message);
    }
    const auto matches = Board(*server)["matches"];
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0]["score"], "40");
}

TEST_P(LeaderboardServerTest, AFormIsRecognisedWhateverTheCaseOfItsType) {
    const auto server = Start();
    httplib::Client client(server->origin());
    for (const char* type : {"application/x-www-form-urlencoded", "Application/X-WWW-Form-URLEncoded; charset=UTF-8",
                             " application/x-www-form-urlencoded ;charset=utf-8"}) {
        const auto r = client.Post((kBase + "add").c_str(), "match_id=" + NewMatchId() + "&username=t&score=1", type);
        ASSERT_TRUE(r);
        EXPECT_EQ(nlohmann::json::parse(r->body)["error"], false) << type << ": " << r->body;
    }
    for (const char* type : {"application/x-www-form-urlencodedX", "text/plain", "multipart/form-data"}) {
        const auto r = client.Post((kBase + "add").c_str(), "match_id=" + NewMatchId() + "&username=t&score=1", type);
        ASSERT_TRUE(r);
        EXPECT_EQ(nlohmann::json::parse(r->body)["message"], "The score must be sent as a web form.") << type;
    }
}

TEST_P(LeaderboardServerTest, EachSeasonHasItsOwnBoard) {
    const std::string mid = NewMatchId();
    {
        const auto season1 = Start();
        Add(*season1, mid, "old", "9");
    }
    {
        const auto season2 = Start({}, 1);
        const auto board = Board(*season2);
        EXPECT_EQ(board["current_season"], season_ + 1);
        EXPECT_TRUE(board["matches"].empty());
        // a match id counts once across seasons
        EXPECT_EQ(Add(*season2, mid, "again", "9").json()["error"], true);
    }
    const auto back = Start();
    EXPECT_EQ(Board(*back)["matches"].size(), 1u);
}

TEST_P(LeaderboardServerTest, AnAcknowledgedScoreSurvivesAKilledServer) {
    const std::string mid = NewMatchId();
    {
        auto server = Start();
        ASSERT_EQ(Add(*server, mid, "durable", "77").json()["error"], false);
        server->Kill();
    }
    const auto restarted = Start();
    const auto matches = Board(*restarted)["matches"];
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0]["match_id"], mid);
    EXPECT_EQ(matches[0]["username"], "durable");
}

TEST_P(LeaderboardServerTest, AcknowledgedScoresSurviveAKillUnderLoad) {
    auto server = Start({"--board-size", "100000", "--posts-per-minute", "0", "--quiet"});
    const auto load = server_testing::AddUnderLoad(server->origin(), 16, 60, 200, [&] { server->Kill(); });
    ASSERT_GE(load.acknowledged.size(), 200u);
    EXPECT_LT(load.acknowledged.size(), static_cast<size_t>(load.sent)) << "the kill came in the middle of the load";
    const auto restarted = Start({"--board-size", "100000"});
    const auto stored = server_testing::BoardMatchIds(restarted->origin());
    const std::set<std::string> found(stored.begin(), stored.end());
    EXPECT_EQ(found.size(), stored.size()) << "no score stored twice";
    size_t lost = 0;
    for (const auto& mid : load.acknowledged) lost += found.count(mid) ? 0 : 1;
    EXPECT_EQ(lost, 0u) << "of " << load.acknowledged.size() << " acknowledged scores";
}

TEST_P(LeaderboardServerTest, TwoServersShareOneDatabase) {
    const auto a = Start();
    const auto b = Start();
    Add(*a, NewMatchId(), "from a", "5");
    Add(*b, NewMatchId(), "from b", "6");
    for (const ServerProcess* s : {a.get(), b.get()}) {
        const auto matches = Board(*s)["matches"];
        ASSERT_EQ(matches.size(), 2u);
        EXPECT_EQ(matches[0]["username"], "from b");
        EXPECT_EQ(matches[1]["username"], "from a");
    }
}

TEST_P(LeaderboardServerTest, TooManySubmissionsFromOneAddressGet429) {
    const auto server = Start({"--posts-per-minute", "3"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Add(*server, NewMatchId(), "spam", "1").status, 200);
    const Answer refused = Add(*server, NewMatchId(), "spam", "1");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.json()["error"], true);
    EXPECT_EQ(Board(*server)["matches"].size(), 3u);
    EXPECT_EQ(Get(*server, kBase + "get").status, 200);  // reading is not limited
}

TEST_P(LeaderboardServerTest, OversizedBodiesGet413) {
    const auto server = Start({"--max-body", "1024"});
    httplib::Client client(server->origin());
    const std::string body = "match_id=" + NewMatchId() + "&score=1&username=" + std::string(2000, 'x');
    const auto r = client.Post((kBase + "add").c_str(), body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
    EXPECT_TRUE(Board(*server)["matches"].empty());
}

TEST_P(LeaderboardServerTest, HealthEndpointsAndACustomBasePath) {
    const auto server = Start({"--base-path", "/games/arcwyn/"});
    EXPECT_EQ(Get(*server, "/games/arcwyn/health").status, 200);
    EXPECT_EQ(Get(*server, "/healthz").status, 200);
    EXPECT_EQ(Add(*server, NewMatchId(), "b", "1", "/games/arcwyn/").json()["error"], false);
    EXPECT_EQ(Get(*server, "/games/arcwyn/get").json()["matches"].size(), 1u);
    EXPECT_EQ(Get(*server, kBase + "get").status, 404);
    EXPECT_EQ(Get(*server, "/games/arcwyn/get/../add").status, 404);
}

TEST_P(LeaderboardServerTest, OneAccessLogLinePerRequestWithoutSecrets) {
    const auto server = Start();
    Add(*server, NewMatchId(), "secret-name", "1");
    Get(*server, kBase + "get");
    Get(*server, "/nowhere\r\nforged");
    server->Stop();
    const std::string out = server->Output();
    EXPECT_NE(out.find("127.0.0.1 \"POST " + kBase + "add\" 200 "), std::string::npos) << out;
    EXPECT_NE(out.find("127.0.0.1 \"GET " + kBase + "get\" 200 "), std::string::npos) << out;
    EXPECT_EQ(out.find("secret-name"), std::string::npos) << "request bodies stay out of the log";
    EXPECT_EQ(out.find("forged\""), out.find("forged")) << "no line break from a request path";
    const size_t passwordAt = database_.find(':', database_.find("://") + 3);
    if (GetParam() == "postgresql" && passwordAt != std::string::npos && database_.find('@') != std::string::npos) {
        const std::string password = database_.substr(passwordAt + 1, database_.find('@') - passwordAt - 1);
        EXPECT_EQ(out.find(password), std::string::npos) << "the database password is never printed";
        EXPECT_NE(out.find(":***@"), std::string::npos) << out;
    }
}

TEST(LeaderboardServerStart, BadFlagsAndUnusableDatabasesExitWith2) {
    std::string out;
    EXPECT_EQ(RunServerToExit({"--bogus"}, out), 2);
    EXPECT_NE(out.find("unknown option --bogus"), std::string::npos) << out;
    EXPECT_EQ(RunServerToExit({"--season", "x"}, out), 2);
    EXPECT_NE(out.find("bad value \"x\" for --season"), std::string::npos) << out;

    EXPECT_EQ(RunServerToExit({"--db", "postgresql://arcwyn:hunter2@127.0.0.1:1/lb"}, out), 2);
    EXPECT_NE(out.find("cannot connect to PostgreSQL"), std::string::npos) << out;
    EXPECT_EQ(out.find("hunter2"), std::string::npos) << out;

    const std::string folder = testing_support::MakeTempDir("server-bad-db");
    { std::ofstream(folder + "/plain-file") << "x"; }
    EXPECT_EQ(RunServerToExit({"--db", "sqlite:" + folder + "/plain-file/lb.sqlite3"}, out), 2) << out;
    EXPECT_EQ(RunServerToExit({"--db", "sqlite:" + folder}, out), 2) << out;  // a folder is no database
    EXPECT_NE(out.find("SQLite"), std::string::npos) << out;

    const std::string db = "sqlite:" + folder + "/ok.sqlite3";
    ServerProcess first({"--db", db});
    ASSERT_TRUE(first.started()) << first.Output();
    EXPECT_EQ(RunServerToExit({"--db", db, "--listen", "127.0.0.1:" + std::to_string(first.port())}, out), 2);
    EXPECT_NE(out.find("cannot listen on 127.0.0.1:" + std::to_string(first.port())), std::string::npos) << out;

    EXPECT_EQ(RunServerToExit({"--db", db, "--tls-cert", folder + "/none.pem", "--tls-key", folder + "/none.key"}, out), 2);
    EXPECT_NE(out.find("cannot load the TLS certificate"), std::string::npos) << out;
}

}  // namespace
