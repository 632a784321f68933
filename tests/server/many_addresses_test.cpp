// The server under attackers from many addresses: thousands of connections that only hang on
// (slow heads, stalled TLS handshakes), slow readers, and a web root that blocks whoever opens
// or reads it. A normal client from another address is served every time.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "tests/server/attack_clients.h"
#include "tests/server/raw_http.h"
#include "tests/server/server_process.h"
#include "tests/server/stalled_disk.h"
#include "tests/support/test_support.h"

using namespace std::chrono_literals;
using server_testing::HangingClients;
using server_testing::kNormalWait;
using server_testing::kSanitized;
using server_testing::ParseResponses;
using server_testing::RawConnection;
using server_testing::ResidentKilobytes;
using server_testing::ServerProcess;
using server_testing::VisitRecord;
using server_testing::VisitRepeatedly;

namespace {

const std::string kHealth = "GET /healthz HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n";
constexpr const char* kNormalClient = "127.0.9.1";
// The attack of the report: 40 addresses with 64 connections each, more than the 2,048
// connections the server used to hold, so the table is full throughout.
constexpr int kAddresses = 40, kPerAddress = 64;
constexpr const char* kTable = "2048";

void Write(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// The largest resident size of `pid` while `during` runs, sampled every 100 ms.
template <class Work>
long PeakResidentKilobytes(pid_t pid, Work&& during) {
    std::atomic<bool> done{false};
    std::atomic<long> peak{0};
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), ResidentKilobytes(pid));
            std::this_thread::sleep_for(100ms);
        }
    });
    during();
    done = true;
    sampler.join();
    return peak;
}

void Report(const std::string& what, const VisitRecord& r, long peakKb, size_t closedByServer) {
    std::cout << what << ": normal client served " << r.served << " of " << r.visits << ", slowest "
              << r.slowest.count() << " ms; server RSS peak " << peakKb / 1024 << " MB; attack connections closed by the server "
              << closedByServer << std::endl;
}

class ManyAddressesTest : public ::testing::Test {
protected:
    std::unique_ptr<ServerProcess> Start(std::vector<std::string> flags) {
        folder_ = testing_support::MakeTempDir("many-addresses");
        std::vector<std::string> args = {"--db", "sqlite:" + folder_ + "/lb.sqlite3", "--quiet"};
        args.insert(args.end(), flags.begin(), flags.end());
        auto server = std::make_unique<ServerProcess>(args);
        EXPECT_TRUE(server->started()) << server->Output();
        return server;
    }
    std::string folder_;
};

// Slowloris from 40 addresses: the connections slowest in their heads make room for new ones.
// Memory: the table full of 2,048 such connections stays under 64 MB (about 6 KB each, the
// server's own 12 MB aside).
TEST_F(ManyAddressesTest, SlowHeadsFromFortyAddressesNeverKeepANormalClientOut) {
    const auto server = Start({"--max-connections", kTable});
    ASSERT_TRUE(server->started());
    HangingClients attack(server->port(), HangingClients::Kind::TrickledHead, kAddresses, kPerAddress);
    std::this_thread::sleep_for(2s);  // every attacker is connected and trickling
    VisitRecord record;
    const long peak = PeakResidentKilobytes(server->pid(), [&] {
        record = VisitRepeatedly(server->port(), kNormalClient, kHealth, 6s, 100ms, kNormalWait);
    });
    attack.Stop();
    Report("slow heads", record, peak, attack.closedByServer());
    EXPECT_EQ(record.served, record.visits) << "refused or too slow: " << ::testing::PrintToString(record.statuses);
    EXPECT_GT(attack.closedByServer(), 0u) << "the table was full, so attackers made room";
    if (!kSanitized) {
        EXPECT_LT(peak, 64 * 1024) << "kB";
    }
}

// The same with TLS handshakes that stall after the ClientHello, each closed after its own
// short deadline (--tls-handshake-timeout-ms, 5 s) and opened again at once: first with a table
// that holds them all, which measures what they cost (under 192 MB for these 2,560: about 48 KB
// each in OpenSSL; a client that sends nothing costs no TLS state), then with the table of
// 2,048 they overfill, where the slowest make room.
TEST_F(ManyAddressesTest, StalledTlsHandshakesFromFortyAddressesNeverKeepANormalClientOut) {
    const std::string certFolder = testing_support::MakeTempDir("many-addresses-tls");
    const auto tls = server_testing::MakeTestCertificate(certFolder);
    for (const std::string table : {"20000", kTable}) {
        const auto server = Start({"--tls-cert", tls.cert, "--tls-key", tls.key, "--max-connections", table});
        ASSERT_TRUE(server->started());
        HangingClients attack(server->port(), HangingClients::Kind::StalledHandshake, kAddresses, kPerAddress);
        std::this_thread::sleep_for(2s);
        VisitRecord record;
        const long peak = PeakResidentKilobytes(server->pid(), [&] {
            record = VisitRepeatedly(server->port(), kNormalClient, kHealth, 6s, 100ms, kNormalWait, true);
        });
        attack.Stop();
        Report("stalled TLS handshakes, table " + table, record, peak, attack.closedByServer());
        EXPECT_EQ(record.served, record.visits) << "refused or too slow: " << ::testing::PrintToString(record.statuses);
        EXPECT_GT(attack.closedByServer(), 0u) << "the handshakes ran out of time, or made room";
        if (!kSanitized) {
            EXPECT_LT(peak, 192 * 1024) << "kB";
        }
    }
}

// With every connection in the middle of an answer nobody can give way: then a new client
// is told so at once.
TEST_F(ManyAddressesTest, ATableOfAnswersInFlightRefusesWith503) {
    const std::string root = testing_support::MakeTempDir("many-addresses-web") + "/web";
    Write(root + "/arcwyn.data", std::string(32 << 20, 'd'));
    const auto server = Start({"--max-connections", "2", "--web-root", root});
    ASSERT_TRUE(server->started());
    std::vector<std::unique_ptr<RawConnection>> downloads;
    for (const char* source : {"127.0.0.21", "127.0.0.22"}) {  // they never read
        downloads.push_back(std::make_unique<RawConnection>(server->port(), source));
        downloads.back()->Send("GET /play/arcwyn.data HTTP/1.1\r\nHost: t\r\n\r\n");
    }
    std::this_thread::sleep_for(300ms);
    const auto refused = server_testing::RawExchange(server->port(), kHealth);
    EXPECT_EQ(refused.status, 503);
    EXPECT_NE(refused.body.find("The server is busy; please try again shortly."), std::string::npos) << refused.body;
}

// A reader below --min-send-rate is dropped once its answer has been under way for
// --send-timeout-ms; a slow but honest one gets the whole .wasm.
TEST_F(ManyAddressesTest, ASlowReaderIsDroppedAndASlowButHonestOneServed) {
    const std::string root = testing_support::MakeTempDir("many-addresses-slow") + "/web";
    const std::string wasm(1 << 20, 'w');
    Write(root + "/arcwyn.wasm", wasm);
    const auto server = Start({"--web-root", root, "--send-timeout-ms", "1000", "--min-send-rate", "100000"});
    ASSERT_TRUE(server->started());
    // Reads `bytesPerSecond` through a small window, as a phone on a slow network would.
    const auto download = [&](size_t bytesPerSecond, std::chrono::seconds atMost) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        const int window = 8192;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(server->port()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string received;
        if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
            const std::string request = "GET /play/arcwyn.wasm HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n";
            send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            const auto start = std::chrono::steady_clock::now();
            const auto until = start + atMost;
            const size_t piece = bytesPerSecond / 20;
            std::vector<char> buffer(piece);
            while (std::chrono::steady_clock::now() < until) {
                const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
                if (n <= 0) break;
                received.append(buffer.data(), static_cast<size_t>(n));
                std::this_thread::sleep_until(start + std::chrono::microseconds(received.size() * 1000000 / bytesPerSecond));
            }
        }
        close(fd);
        const auto answers = ParseResponses(received);
        return answers.empty() ? std::string() : answers.front().body;
    };
    EXPECT_EQ(download(200000, 15s).size(), wasm.size()) << "twice the minimum rate: served whole";
    EXPECT_LT(download(20000, 15s).size(), wasm.size() / 2) << "a tenth of it: dropped";
}

// A FIFO in the web root is never opened (opening it would wait for a writer), and a file that
// cannot be read holds only the file threads: health answers throughout.
TEST_F(ManyAddressesTest, AFifoInTheWebRootHoldsNoThread) {
    const std::string root = testing_support::MakeTempDir("many-addresses-fifo") + "/web";
    Write(root + "/index.html", "<!DOCTYPE html>");
    ASSERT_EQ(mkfifo((root + "/arcwyn.wasm").c_str(), 0644), 0);
    const auto server = Start({"--web-root", root});
    ASSERT_TRUE(server->started());
    std::vector<std::unique_ptr<RawConnection>> fifoReaders;
    for (int i = 0; i < 40; ++i) {
        fifoReaders.push_back(std::make_unique<RawConnection>(server->port()));
        fifoReaders.back()->Send("GET /play/arcwyn.wasm HTTP/1.1\r\nHost: t\r\n\r\n");
    }
    for (auto& reader : fifoReaders) {
        ASSERT_TRUE(reader->AwaitResponses(1, 2000ms)) << "answered, not held";
        EXPECT_EQ(ParseResponses(reader->received()).front().status, 404);
    }
    const VisitRecord health = VisitRepeatedly(server->port(), kNormalClient, kHealth, 1s, 50ms, kNormalWait);
    EXPECT_EQ(health.served, health.visits);
}

// A web root on a disk that stalls: the reads of the stalled file hold the file threads, and
// only them; health and the leaderboard answer as before.
TEST_F(ManyAddressesTest, AStalledDiskUnderTheWebRootDelaysOnlyTheRequestsThatNeedIt) {
    std::string unavailable;
    const std::string why = server_testing::InPrivateMounts([&] {
        server_testing::StalledDisk disk({{"index.html", "<!DOCTYPE html>"}, {"arcwyn.wasm", std::string(1 << 20, 'w')}},
                                         "arcwyn.wasm");
        if (!disk.failure().empty()) {
            unavailable = disk.failure();
            return;
        }
        const auto server = Start({"--web-root", disk.folder()});
        ASSERT_TRUE(server->started());
        EXPECT_EQ(server_testing::RawExchange(server->port(), "GET /play/ HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n").body,
                  "<!DOCTYPE html>") << "the disk answers until the stall";
        std::vector<std::unique_ptr<RawConnection>> downloads;
        for (int i = 0; i < 12; ++i) {  // more than the file threads
            downloads.push_back(std::make_unique<RawConnection>(server->port()));
            downloads.back()->Send("GET /play/arcwyn.wasm HTTP/1.1\r\nHost: t\r\n\r\n");
        }
        for (int i = 0; i < 100 && disk.waitingReads() < 4; ++i) std::this_thread::sleep_for(30ms);
        EXPECT_GE(disk.waitingReads(), 4u) << "every file thread waits on the disk";
        const VisitRecord health = VisitRepeatedly(server->port(), kNormalClient, kHealth, 2s, 50ms, kNormalWait);
        EXPECT_EQ(health.served, health.visits) << ::testing::PrintToString(health.statuses);
        const VisitRecord board = VisitRepeatedly(server->port(), kNormalClient,
                                                  "GET /wp-json/leaderboard/v1/get HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n",
                                                  500ms, 50ms, kNormalWait);
        EXPECT_EQ(board.served, board.visits);
        // The stall ends in errors: a download under way is cut off, one still waiting is answered.
        disk.Release();
        for (auto& d : downloads) {
            const bool ended = d->AwaitResponses(1, 5000ms) || d->WaitClosed(100ms);
            EXPECT_TRUE(ended) << d->received().substr(0, 200);
        }
    });
    if (!why.empty()) GTEST_SKIP() << why;
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
}

}  // namespace
