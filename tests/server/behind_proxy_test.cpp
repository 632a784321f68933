// The deployment of docs/deploy.md on loopback: nginx in front of two servers on one
// PostgreSQL database, the servers trusting the client address nginx forwards and nobody else's.
#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "engine/core/random.h"
#include "tests/support/test_support.h"
#include "tests/server/load_clients.h"
#include "tests/server/own_postgres.h"
#include "tests/server/raw_http.h"
#include "tests/server/server_process.h"

using namespace std::chrono_literals;
using server_testing::RawConnection;
using server_testing::ServerProcess;

namespace {

const std::string kBase = "/wp-json/leaderboard/v1/";
// nginx reaches the servers from this address, and only it is trusted to name the client.
constexpr const char* kProxyAddress = "127.0.0.3";

// Returns the first of the two paths that this user may execute, or an empty string when neither
// is there. SetUp turns the empty string into a skip, so later callers can rely on a real path.
std::string NginxBinary() {
    for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

// A port below the kernel's ephemeral range (32768 and up), so no outgoing connection takes it
// between this check and nginx's bind.
int FreePort() {
    // Each try draws a port from 21000 to 31999 (21000 plus a remainder of at most 10999) and
    // takes it when nothing accepts a connection there. After 50 ports in use the result is 0.
    for (int i = 0; i < 50; ++i) {
        const int port = 21000 + static_cast<int>(std::random_device()() % 11000);
        if (!RawConnection(port).connected()) return port;
    }
    return 0;
}

// nginx on a loopback port, proxying to `upstreams` as docs/deploy.md shows (without TLS).
class Nginx {
public:
    // Writes a configuration, launches nginx and blocks until a request has gone through it. The
    // upstream servers must therefore already be listening when this object is made, and callers
    // check started() before they use it.
    explicit Nginx(const std::vector<int>& upstreams) : folder_(testing_support::MakeTempDir("nginx")), port_(FreePort()) {
        chmod(folder_.c_str(), 0755);  // its workers run as an unprivileged user when started as root
        std::filesystem::create_directories(folder_ + "/temp");
        // The workers may belong to another user than the one who made the folder, so anyone may
        // write here. The mode is set with chmod because create_directories leaves it subject to
        // the umask.
        chmod((folder_ + "/temp").c_str(), 0777);
        std::string servers;
        // One failed attempt takes a server out of the rotation for 30 seconds, so once a server
        // is killed the requests move to the one still running.
        for (const int p : upstreams) servers += "    server 127.0.0.1:" + std::to_string(p) + " max_fails=1 fail_timeout=30s;\n";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before nginx reads it. X-Forwarded-For is set to $remote_addr, which replaces
        // whatever the client sent instead of adding to it. proxy_bind makes nginx connect from
        // the one address the servers trust. HTTP/1.1 with an empty Connection header is what lets
        // the keepalive connections to the servers be reused.
        std::ofstream(folder_ + "/nginx.conf") <<
            "worker_processes 2;\npid " << folder_ << "/nginx.pid;\nerror_log " << folder_ << "/error.log warn;\n"
            "events { worker_connections 1024; }\n"
            "http {\n  access_log off;\n"
            "  client_body_temp_path " << folder_ << "/temp;\n  proxy_temp_path " << folder_ << "/temp;\n"
            "  fastcgi_temp_path " << folder_ << "/temp;\n  uwsgi_temp_path " << folder_ << "/temp;\n"
            "  scgi_temp_path " << folder_ << "/temp;\n"
            "  upstream leaderboard {\n" << servers << "    keepalive 16;\n  }\n"
            "  server {\n    listen 127.0.0.1:" << port_ << ";\n"
            "    location / {\n      proxy_pass http://leaderboard;\n      proxy_http_version 1.1;\n"
            "      proxy_set_header Connection \"\";\n      proxy_set_header Host $host;\n"
            "      proxy_set_header X-Forwarded-For $remote_addr;\n      proxy_bind " << kProxyAddress << ";\n"
            "      proxy_next_upstream error timeout;\n    }\n  }\n}\n";
        // What nginx prints before it opens its own log is appended to the same file, so Log()
        // also explains a start that failed.
        const std::string command = NginxBinary() + " -p " + folder_ + " -c " + folder_ + "/nginx.conf 2>>" + folder_ + "/error.log";
        // nginx puts itself in the background, so this call returns once the configuration is read
        // and the port bound. A bad configuration or a port already in use gives a status other
        // than 0.
        started_ = std::system(command.c_str()) == 0;
        // Ready once a request goes all the way through to a server and back.
        bool through = false;
        // At most 250 tries with 20 ms between them, about 5 seconds when the failures come back
        // at once. The loop is skipped when the launch itself failed.
        for (int i = 0; i < 250 && started_ && !through; ++i) {
            httplib::Client client(origin());
            client.set_connection_timeout(1, 0);
            const auto r = client.Get("/healthz");
            through = r && r->status == 200;
            if (!through) std::this_thread::sleep_for(20ms);
        }
        started_ = started_ && through;
    }
    ~Nginx() {
        // The stop command finds the running nginx through the pid file named in the same
        // configuration, so the folder must still exist at this point.
        if (started_) std::system((NginxBinary() + " -p " + folder_ + " -c " + folder_ + "/nginx.conf -s stop 2>/dev/null").c_str());
    }
    bool started() const { return started_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    std::string Log() const {
        std::ifstream in(folder_ + "/error.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string folder_;
    int port_;
    bool started_ = false;
};

class BehindProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string shared = server_testing::SharedPostgresUrl();
        ASSERT_FALSE(shared.empty()) << server_testing::kNoSharedPostgres;
        if (NginxBinary().empty()) GTEST_SKIP() << "nginx is not installed (tools/setup.sh)";
        std::string error;
        database_ = server_testing::CreateDatabase(
            shared, "arcwyn_proxy_" + std::to_string(std::uniform_int_distribution<uint32_t>()(random_)), error);
        ASSERT_FALSE(database_.empty()) << error;
    }
    std::unique_ptr<ServerProcess> StartServer(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--db", database_, "--trusted-proxy", kProxyAddress, "--quiet"};
        args.insert(args.end(), extra.begin(), extra.end());
        auto server = std::make_unique<ServerProcess>(args);
        EXPECT_TRUE(server->started()) << server->Output();
        return server;
    }
    std::random_device random_;
    std::string database_;
};

using server_testing::AddFrom;

TEST_F(BehindProxyTest, EachMatchIsSavedOnceAndEveryAcknowledgedScoreSurvivesAKilledServer) {
    // All adds here come from one client address, so the limit per address is switched off. The
    // board is made large enough to list every stored match, as the check at the end reads it
    // back.
    auto a = StartServer({"--posts-per-minute", "0", "--board-size", "100000"});
    auto b = StartServer({"--posts-per-minute", "0", "--board-size", "100000"});
    Nginx nginx({a->port(), b->port()});
    ASSERT_TRUE(nginx.started()) << nginx.Log();

    // The same match sent at once by many clients, through both servers: saved exactly once.
    for (const bool sameScore : {true, false}) {
        // Both rounds send one match id 16 times. In the first every score is 7, so the 15 late
        // ones are plain repeats. In the second the scores run from 0 to 15, so the late ones
        // conflict with the score that came first.
        const std::string mid = "mid" + engine::NewGuidHex();
        std::atomic<int> saved{0}, alreadySaved{0}, refused{0};
        std::vector<std::thread> senders;
        for (int i = 0; i < 16; ++i) {
            senders.emplace_back([&, i] {
                httplib::Client client(nginx.origin());
                const std::string score = std::to_string(sameScore ? 7 : i);
                const auto r = client.Post((kBase + "add").c_str(), "match_id=" + mid + "&username=dup&score=" + score,
                                           "application/x-www-form-urlencoded");
                // A missing or unreadable reply ends as an empty message and raises none of the
                // three counters, so the sum below falls short of 15 and the test fails.
                const auto json = r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
                const std::string message = json.is_object() ? json.value("message", "") : "";
                // Only the start of the message is compared, so text may follow it.
                if (message.rfind("Score saved", 0) == 0) ++saved;
                else if (message == "already saved") ++alreadySaved;
                else if (message == "This match was already sent; its first score stays.") ++refused;
            });
        }
        for (auto& t : senders) t.join();
        EXPECT_EQ(saved, 1);
        EXPECT_EQ(sameScore ? alreadySaved.load() : refused.load() + alreadySaved.load(), 15);
    }

    // Load through the proxy, and one server killed in the middle of it.
    const auto load = server_testing::AddUnderLoad(nginx.origin(), 12, 60, 150, [&] { a->Kill(); });
    // Without a minimum, a run in which hardly any add was acknowledged would pass the loss check
    // with nothing to lose.
    ASSERT_GE(load.acknowledged.size(), 150u);
    const auto stored = server_testing::BoardMatchIds(nginx.origin());
    const std::set<std::string> found(stored.begin(), stored.end());
    EXPECT_EQ(found.size(), stored.size()) << "no score stored twice";
    size_t lost = 0;
    for (const auto& mid : load.acknowledged) lost += found.count(mid) ? 0 : 1;
    EXPECT_EQ(lost, 0u) << "of " << load.acknowledged.size() << " acknowledged scores";
    // A score can be stored although its reply was lost with the killed server, so the board may
    // hold more than was acknowledged, but not more than was sent. The 2 are the matches saved by
    // the two rounds above.
    EXPECT_LE(found.size(), static_cast<size_t>(load.sent) + 2) << "nothing but what was sent";
}

TEST_F(BehindProxyTest, TheForwardedClientAddressIsTrustedOnlyFromTheProxy) {
    // With an allowance of 2, the third add counted for the same address is the one refused. The
    // steps below depend on their order and on running within the same minute.
    auto server = StartServer({"--posts-per-minute", "2"});
    Nginx nginx({server->port()});
    ASSERT_TRUE(nginx.started()) << nginx.Log();
    // Through the proxy each client address has its own allowance, whatever it claims.
    const auto first = AddFrom(nginx.port(), "127.0.0.5");
    EXPECT_EQ(first["error"], false) << first.dump() << nginx.Log();
    EXPECT_EQ(AddFrom(nginx.port(), "127.0.0.5", "X-Forwarded-For: 10.1.1.1\r\n")["error"], false);
    EXPECT_EQ(AddFrom(nginx.port(), "127.0.0.5", "X-Forwarded-For: 10.2.2.2\r\n")["message"],
              "Too many scores sent from your address; please wait a minute.");
    // A different client is still accepted after that refusal, which shows that the server does
    // not count all proxied adds under the proxy's own address.
    EXPECT_EQ(AddFrom(nginx.port(), "127.0.0.6")["error"], false);
    // Straight to the server, a claimed address is ignored.
    EXPECT_EQ(AddFrom(server->port(), "127.0.0.7", "X-Forwarded-For: 10.3.3.3\r\n")["error"], false);
    EXPECT_EQ(AddFrom(server->port(), "127.0.0.7", "X-Forwarded-For: 10.4.4.4\r\n")["error"], false);
    EXPECT_EQ(AddFrom(server->port(), "127.0.0.7", "X-Forwarded-For: 10.5.5.5\r\n")["message"],
              "Too many scores sent from your address; please wait a minute.");
}

}  // namespace
