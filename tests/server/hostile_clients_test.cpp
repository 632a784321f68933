// The server under clients that are slow, greedy or malformed: each is cut off with a clear
// answer and the others are still served. Waits are kept short through the limits' flags.
#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <thread>

#include "engine/core/random.h"
#include "tests/support/test_support.h"
#include "tests/server/attack_clients.h"
#include "tests/server/raw_http.h"
#include "tests/server/server_process.h"

using namespace std::chrono_literals;
using server_testing::ParseResponses;
using server_testing::ResidentKilobytes;
using server_testing::RawConnection;
using server_testing::RawExchange;
using server_testing::RawResponse;
using server_testing::ServerProcess;

namespace {

const std::string kBase = "/wp-json/leaderboard/v1/";

std::string NewMatchId() { return "mid" + engine::NewGuidHex(); }

std::string FormPost(const std::string& body, const std::string& extra = "") {
    return "POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n" + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Chunked(const std::string& body, size_t piece) {
    std::string out;
    for (size_t at = 0; at < body.size(); at += piece) {
        const std::string part = body.substr(at, piece);
        char size[16];
        std::snprintf(size, sizeof size, "%zx", part.size());
        out += std::string(size) + "\r\n" + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

class HostileClientsTest : public ::testing::Test {
protected:
    std::unique_ptr<ServerProcess> Start(std::vector<std::string> flags) {
        std::vector<std::string> args = {"--db", "sqlite:" + testing_support::MakeTempDir("hostile") + "/lb.sqlite3",
                                         "--quiet", "--posts-per-minute", "0"};
        args.insert(args.end(), flags.begin(), flags.end());
        auto server = std::make_unique<ServerProcess>(args);
        EXPECT_TRUE(server->started()) << server->Output();
        return server;
    }
    static int Status(const ServerProcess& s, const std::string& path) {
        httplib::Client client(s.origin());
        client.set_read_timeout(5, 0);
        const auto r = client.Get(path.c_str());
        return r ? r->status : 0;
    }
    static size_t Entries(const ServerProcess& s) {
        httplib::Client client(s.origin());
        const auto r = client.Get((kBase + "get").c_str());
        return r ? nlohmann::json::parse(r->body)["matches"].size() : 0;
    }
};

TEST_F(HostileClientsTest, SlowClientsAreCutOffWhileOthersAreServed) {
    const auto server = Start({"--header-timeout-ms", "300", "--request-timeout-ms", "600"});
    // Thirty clients send their headers one byte at a time, a few their body.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 30; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(slow.back()->connected());
        slow.back()->Send(i % 3 == 0 ? "POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nContent-Length: 200\r\n\r\nmatch_id="
                                     : "GET " + kBase + "get HTTP/1.1\r\nHost: t\r\nX-Slow: ");
    }
    EXPECT_EQ(Status(*server, kBase + "get"), 200) << "a normal client is answered meanwhile";
    for (int round = 0; round < 100; ++round) {
        bool anyOpen = false;
        for (auto& c : slow) {
            c->Receive(0ms);
            if (c->Send("a")) anyOpen = true;
        }
        if (!anyOpen) break;
        std::this_thread::sleep_for(50ms);
    }
    for (auto& c : slow) {
        EXPECT_TRUE(c->WaitClosed(3000ms)) << "a slow client's connection is closed";
        const auto answers = ParseResponses(c->received());
        ASSERT_EQ(answers.size(), 1u) << c->received();
        EXPECT_EQ(answers[0].status, 408);
        EXPECT_EQ(nlohmann::json::parse(answers[0].body)["message"], "The request took too long to arrive.");
    }
    EXPECT_EQ(Status(*server, "/healthz"), 200);
}

TEST_F(HostileClientsTest, OversizedHeadersAreRefusedWithoutGrowingTheServer) {
    const auto server = Start({"--max-header-bytes", "8192", "--max-headers", "64", "--max-request-line", "2048"});
    struct Case { std::string request; int status; std::string message; };
    std::string manyHeaders;
    for (int i = 0; i < 80; ++i) manyHeaders += "X-H" + std::to_string(i) + ": 1\r\n";
    for (const Case& c : std::vector<Case>{
             {"GET /healthz HTTP/1.1\r\nHost: t\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n", 431,
              "The request headers are too large."},
             {"GET /healthz HTTP/1.1\r\nHost: t\r\n" + manyHeaders + "\r\n", 431, "The request has too many headers."},
             {"GET /" + std::string(3000, 'p') + " HTTP/1.1\r\nHost: t\r\n\r\n", 414, "The request line is too long."},
         }) {
        const RawResponse r = RawExchange(server->port(), c.request);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(nlohmann::json::parse(r.body, nullptr, false).value("message", ""), c.message);
    }
    // Eight clients each pour 8 MB of headers in: the server reads no more than its limit.
    const long before = ResidentKilobytes(server->pid());
    std::vector<std::thread> greedy;
    for (int i = 0; i < 8; ++i) {
        greedy.emplace_back([port = server->port()] {
            RawConnection c(port);
            c.Send("GET /healthz HTTP/1.1\r\nHost: t\r\nX-Big: ");
            const std::string block(64 * 1024, 'b');
            for (int k = 0; k < 128 && c.Send(block); ++k) {
            }
        });
    }
    for (auto& t : greedy) t.join();
    const long after = ResidentKilobytes(server->pid());
    EXPECT_LT(after - before, 32 * 1024) << "resident memory grew from " << before << " kB to " << after << " kB";
    EXPECT_EQ(Status(*server, "/healthz"), 200);
}

TEST_F(HostileClientsTest, ChunkedBodiesCountAgainstTheBodyLimit) {
    const auto server = Start({"--max-body", "256"});
    const std::string small = "match_id=" + NewMatchId() + "&username=chunky&score=5";
    const std::string large = "match_id=" + NewMatchId() + "&score=5&username=" + std::string(300, 'x');
    const std::string chunkedHead = "POST " + kBase + "add HTTP/1.1\r\nHost: t\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n";
    struct Case { std::string request; int status; };
    for (const Case& c : std::vector<Case>{{chunkedHead + Chunked(large, 7), 413},
                                           {chunkedHead + Chunked(large, 1000), 413},
                                           {FormPost(large), 413},
                                           {chunkedHead + Chunked(small, 5), 200}}) {
        const RawResponse r = RawExchange(server->port(), c.request + "");
        EXPECT_EQ(r.status, c.status) << r.body;
    }
    EXPECT_EQ(Entries(*server), 1u) << "only the small chunked form is stored";
}

TEST_F(HostileClientsTest, BadFramingIsRefusedAtOnce) {
    const auto server = Start({"--header-timeout-ms", "20000", "--request-timeout-ms", "20000"});
    const std::string form = "match_id=" + NewMatchId() + "&username=x&score=1";
    struct Case { std::string request; int status; };
    for (const Case& c : std::vector<Case>{
             {"POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nabcdef", 400},
             {"POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nContent-Length: 5, 6\r\n\r\nabcdef", 400},
             {"POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nContent-Length: -5\r\n\r\n", 400},
             {"POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nContent-Length: 99999999999999999999999\r\n\r\n", 400},
             {"POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
             // Host: exactly one in HTTP/1.1; none is fine in HTTP/1.0, two never are.
             {"GET /healthz HTTP/1.1\r\n\r\n", 400},
             {"GET /healthz HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},
             {"GET /healthz HTTP/1.0\r\nHost: a\r\nHost: a\r\n\r\n", 400},
             {"GET /healthz HTTP/1.0\r\n\r\n", 200},
             // Transfer-Encoding: a lone chunked, or none. Anything else would leave the body
             // to be read as the next request.
             {"POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked, identity\r\n\r\n0\r\n\r\n", 400},
             {"POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked,chunked\r\n\r\n0\r\n\r\n", 400},
             {"POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n"
              "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
             {"POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: identity\r\n\r\n", 400},
             {"POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 400},
             {"POST " + kBase + "add HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
             {"POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "Transfer-Encoding:  Chunked \r\n\r\n" + Chunked(form, 8), 200},
             {"PUT " + kBase + "add HTTP/1.1\r\nHost: t\r\n\r\n", 404},
             {"PATCH " + kBase + "add HTTP/1.1\r\nHost: t\r\n\r\n", 404},
             {"GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n", 200},
         }) {
        // Answered well before the 20 s the request would otherwise be given.
        const RawResponse r = RawExchange(server->port(), c.request, 5000ms);
        EXPECT_EQ(r.status, c.status) << c.request.substr(0, 90);
        const auto json = nlohmann::json::parse(r.body, nullptr, false);
        const std::string message = json.is_object() ? json.value("message", "") : "";
        if (c.status == 400 && c.request.find("Host: a\r\nHost") != std::string::npos) {
            EXPECT_EQ(message, "The request must name its Host exactly once.");
        }
        if (c.status == 400 && c.request.find("Transfer-Encoding:") != c.request.rfind("Transfer-Encoding:")) {
            EXPECT_FALSE(message.empty()) << "two lines are refused by the parser already";
        } else if (c.status == 400 && c.request.find("Transfer-Encoding") != std::string::npos &&
                   c.request.find("Content-Length") == std::string::npos) {
            EXPECT_EQ(message, "The request's Transfer-Encoding is not supported; only chunked is.") << c.request;
        }
    }
    EXPECT_EQ(Entries(*server), 1u) << "only the one lone-chunked form is stored";
}

TEST_F(HostileClientsTest, ABodyBehindAnUnsupportedCodingIsNeverReadAsARequest) {
    const auto server = Start({});
    RawConnection c(server->port());
    // Read as no body, the chunk would be the next request: an add from nobody.
    const std::string hidden = FormPost("match_id=" + NewMatchId() + "&username=smuggled&score=9");
    ASSERT_TRUE(c.Send("POST " + kBase + "add HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked, identity\r\n\r\n" + hidden));
    c.WaitClosed(3000ms);
    const auto answers = ParseResponses(c.received());
    ASSERT_EQ(answers.size(), 1u) << c.received();
    EXPECT_EQ(answers[0].status, 400);
    EXPECT_EQ(Entries(*server), 0u);
}

TEST_F(HostileClientsTest, PipelinedRequestsAreAnsweredInOrder) {
    const auto server = Start({});
    const std::string mid = NewMatchId();
    RawConnection c(server->port());
    ASSERT_TRUE(c.Send("GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n" + FormPost("match_id=" + mid + "&username=pipe&score=9") +
                       "GET " + kBase + "get HTTP/1.1\r\nHost: t\r\n\r\n"
                       "GET /nowhere HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n"));
    c.WaitClosed(5000ms);
    const auto answers = ParseResponses(c.received());
    ASSERT_EQ(answers.size(), 4u) << c.received();
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(nlohmann::json::parse(answers[1].body)["message"], "Score saved: place 1 of 1");
    EXPECT_EQ(nlohmann::json::parse(answers[2].body)["matches"][0]["match_id"], mid);
    EXPECT_EQ(answers[3].status, 404);
}

TEST_F(HostileClientsTest, ConnectionsAreCappedPerAddressAndIdleOnesGiveWayFirst) {
    {
        const auto server = Start({"--max-connections-per-address", "2"});
        RawConnection a(server->port()), b(server->port());
        a.Send("GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n");
        b.Send("GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n");
        a.AwaitResponses(1, 2000ms);
        const RawResponse third = RawExchange(server->port(), "GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n");
        EXPECT_EQ(third.status, 503);
        EXPECT_EQ(nlohmann::json::parse(third.body)["message"],
                  "Too many connections from your address; please try again shortly.");
        const RawResponse elsewhere = RawExchange(server->port(), "GET /healthz HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(elsewhere.status, 503) << "still the same address";
        RawConnection other(server->port(), "127.0.0.2");
        ASSERT_TRUE(other.connected());
        other.Send("GET /healthz HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
        other.WaitClosed(3000ms);
        EXPECT_EQ(ParseResponses(other.received()).at(0).status, 200) << "another address is served";
    }
    {
        const auto server = Start({"--max-connections", "3"});
        std::vector<std::unique_ptr<RawConnection>> kept;
        for (int i = 0; i < 3; ++i) {  // three kept-alive connections, idle after one request each
            kept.push_back(std::make_unique<RawConnection>(server->port()));
            kept.back()->Send("GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n");
            kept.back()->AwaitResponses(1, 2000ms);
            std::this_thread::sleep_for(20ms);
        }
        const RawResponse fresh = RawExchange(server->port(), "GET /healthz HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(fresh.status, 200) << "a new client gets in";
        EXPECT_TRUE(kept[0]->WaitClosed(2000ms)) << "the longest idle connection made room";
        EXPECT_FALSE(kept[2]->WaitClosed(200ms));
        // Connections in the middle of their heads give way too, the slowest first: the one
        // that has sent the fewest bytes for the time it has had.
        std::vector<std::unique_ptr<RawConnection>> busy;
        for (int i = 0; i < 3; ++i) {
            busy.push_back(std::make_unique<RawConnection>(server->port(), ("127.0.0." + std::to_string(10 + i)).c_str()));
            busy.back()->Send(i == 0 ? "G" : "GET /healthz HTTP/1.1\r\nHost: t\r\nX-Half: ");
            std::this_thread::sleep_for(50ms);
        }
        const RawResponse served = RawExchange(server->port(), "GET /healthz HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(served.status, 200) << "a new client gets in while others only hang on";
        EXPECT_TRUE(busy[0]->WaitClosed(2000ms)) << "the slowest made room";
        EXPECT_FALSE(busy[1]->WaitClosed(100ms));
        EXPECT_FALSE(busy[2]->WaitClosed(100ms));
    }
}

TEST_F(HostileClientsTest, SigtermFinishesRequestsInFlightThenExits) {
    auto server = Start({"--shutdown-grace-ms", "2500"});
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 5; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server->port()));
        slow.back()->Send("GET /healthz HTTP/1.1\r\nHost: t\r\nX-Slow: ");
    }
    const std::string body = "match_id=" + NewMatchId() + "&username=late&score=3";
    const std::string request = FormPost(body);
    RawConnection inFlight(server->port());
    inFlight.Send(request.substr(0, request.size() - body.size()));  // the headers only
    std::this_thread::sleep_for(100ms);
    server->Terminate();
    bool refused = false;
    for (int i = 0; i < 100 && !refused; ++i) {
        refused = !RawConnection(server->port()).connected();
        if (!refused) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(refused) << "no longer accepting";
    inFlight.Send(body);
    inFlight.WaitClosed(5000ms);
    const auto answers = ParseResponses(inFlight.received());
    ASSERT_EQ(answers.size(), 1u) << inFlight.received();
    EXPECT_EQ(nlohmann::json::parse(answers[0].body)["message"], "Score saved: place 1 of 1");
    EXPECT_EQ(answers[0].Header("connection"), "close");
    EXPECT_EQ(server->Wait(10000), 0) << "exits once the grace period ends, slow clients or not";
}

}  // namespace
