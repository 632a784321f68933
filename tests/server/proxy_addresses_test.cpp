// The client address behind a proxy, as the limit of submissions per address sees it: the proxy
// known by the address it connects from (IPv4 on a server listening on [::] too), its client
// read from X-Forwarded-For's last hop inward over every line, never a text that is no address,
// IPv6 in one spelling and per /64. And one IPv6 network held to the connection cap per address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "tests/server/raw_http.h"
#include "tests/server/server_process.h"
#include "tests/support/test_support.h"

using namespace std::chrono_literals;
using server_testing::ServerProcess;

namespace {

constexpr const char* kProxy = "127.0.0.3";
constexpr const char* kTooMany = "Too many scores sent from your address; please wait a minute.";

// An add from the loopback address `source` with these X-Forwarded-For lines; the answer's message.
std::string AddFrom(int port, const char* source, const std::vector<std::string>& forwardedFor) {
    std::string lines;
    for (const auto& line : forwardedFor) lines += "X-Forwarded-For: " + line + "\r\n";
    const auto json = server_testing::AddFrom(port, source, lines);
    return json.is_object() ? json.value("message", "") : "";
}

bool Saved(const std::string& message) { return message.rfind("Score saved", 0) == 0; }

class ProxyAddressesTest : public ::testing::Test {
protected:
    std::unique_ptr<ServerProcess> Start(const std::string& listen, const std::string& proxy) {
        auto server = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--listen", listen, "--db", "sqlite:" + testing_support::MakeTempDir("proxy-addresses") + "/lb.sqlite3",
            "--trusted-proxy", proxy, "--posts-per-minute", "2", "--quiet"});
        EXPECT_TRUE(server->started()) << server->Output();
        return server;
    }
};

// Listening on [::], the IPv4 proxy arrives as ::ffff:127.0.0.3 and is still the proxy listed as
// 127.0.0.3: each player behind it has an allowance of their own.
TEST_F(ProxyAddressesTest, AnIPv4ProxyOfAServerOnAllAddressesIsKnown) {
    const auto server = Start("[::]:0", kProxy);
    ASSERT_TRUE(server->started());
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Saved(AddFrom(server->port(), kProxy, {"198.51.100.1"})));
    EXPECT_EQ(AddFrom(server->port(), kProxy, {"198.51.100.1"}), kTooMany);
    EXPECT_TRUE(Saved(AddFrom(server->port(), kProxy, {"198.51.100.2"}))) << "another player behind the same proxy";
}

TEST_F(ProxyAddressesTest, TheClientCannotChooseItsOwnKey) {
    const auto server = Start("127.0.0.1:0", kProxy);
    ASSERT_TRUE(server->started());
    // A proxy that appends a line of its own: whatever the client wrote in the first line, its
    // key is the address the proxy saw.
    for (const char* claimed : {"203.0.113.1", "203.0.113.2"})
        EXPECT_TRUE(Saved(AddFrom(server->port(), kProxy, {claimed, "198.51.100.7"})));
    EXPECT_EQ(AddFrom(server->port(), kProxy, {"203.0.113.3", "198.51.100.7"}), kTooMany);
    EXPECT_EQ(AddFrom(server->port(), kProxy, {"203.0.113.4, 198.51.100.7"}), kTooMany) << "the same in one line";
    // Text that is no address is no key: it falls back to the proxy, one budget for all of it.
    for (const char* junk : {"unknown", "hidden"}) EXPECT_TRUE(Saved(AddFrom(server->port(), kProxy, {junk})));
    EXPECT_EQ(AddFrom(server->port(), kProxy, {"obfuscated-1"}), kTooMany);
    // IPv6 in any spelling is one client, and one /64 is one client.
    EXPECT_TRUE(Saved(AddFrom(server->port(), kProxy, {"2001:DB8:5:6::1"})));
    EXPECT_TRUE(Saved(AddFrom(server->port(), kProxy, {"[2001:db8:5:6:0::1]:443"})));
    EXPECT_EQ(AddFrom(server->port(), kProxy, {"2001:db8:5:6:0:0:0:1"}), kTooMany);
    EXPECT_EQ(AddFrom(server->port(), kProxy, {"2001:db8:5:6:ffff::2"}), kTooMany) << "the same /64";
    EXPECT_TRUE(Saved(AddFrom(server->port(), kProxy, {"2001:db8:5:7::1"}))) << "the next /64";
    // Straight to the server, X-Forwarded-For is nobody's word.
    EXPECT_TRUE(Saved(AddFrom(server->port(), "127.0.0.8", {"198.51.100.9"})));
    EXPECT_TRUE(Saved(AddFrom(server->port(), "127.0.0.8", {"198.51.100.10"})));
    EXPECT_EQ(AddFrom(server->port(), "127.0.0.8", {"198.51.100.11"}), kTooMany);
}

// A connection from `source` (IPv6) to [::1]:`port` that has sent half a request head.
int HalfRequestFrom(const std::string& source, int port) {
    const int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 from{}, to{};
    from.sin6_family = to.sin6_family = AF_INET6;
    inet_pton(AF_INET6, source.c_str(), &from.sin6_addr);
    inet_pton(AF_INET6, "::1", &to.sin6_addr);
    to.sin6_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    const std::string half = "GET /healthz HTTP/1.1\r\nHost: t\r\n";
    send(fd, half.data(), half.size(), MSG_NOSIGNAL);
    return fd;
}

// What the server answers on `fd` within a second ("" for nothing yet).
std::string AnswerOn(int fd) {
    const timeval wait{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
}

// One host owns a whole /64: three addresses of one network are held to a cap of two, an
// address of another network is not. Loopback has one IPv6 address, so this runs in a network
// namespace of its own with a few more (as root, as CI runs; else it is skipped).
TEST(ProxyAddresses, OneIPv6NetworkIsHeldToTheCapPerAddress) {
    std::string skipped;
    std::thread inNamespace([&] {
        // Only this thread (and what it starts) moves to the new namespace.
        if (unshare(CLONE_NEWNET) != 0) {
            skipped = "no network namespace of our own (not root?)";
            return;
        }
        const std::string setUp = "ip link set lo up && ip -6 addr add 2001:db8:1:1::1/128 dev lo nodad && "
                                   "ip -6 addr add 2001:db8:1:1::2/128 dev lo nodad && "
                                   "ip -6 addr add 2001:db8:1:1::3/128 dev lo nodad && "
                                   "ip -6 addr add 2001:db8:1:2::1/128 dev lo nodad";
        if (std::system(setUp.c_str()) != 0) {
            skipped = "cannot give loopback IPv6 addresses (ip missing?)";
            return;
        }
        ServerProcess server({"--listen", "[::1]:0", "--db",
                              "sqlite:" + testing_support::MakeTempDir("ipv6-prefix") + "/lb.sqlite3",
                              "--max-connections-per-address", "2", "--quiet"});
        ASSERT_TRUE(server.started()) << server.Output();
        const int a = HalfRequestFrom("2001:db8:1:1::1", server.port());
        const int b = HalfRequestFrom("2001:db8:1:1::2", server.port());
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        std::this_thread::sleep_for(200ms);
        const int third = HalfRequestFrom("2001:db8:1:1::3", server.port());
        const std::string refused = AnswerOn(third);
        EXPECT_NE(refused.find("503"), std::string::npos) << refused;
        EXPECT_NE(refused.find("Too many connections from your address"), std::string::npos) << refused;
        const int other = HalfRequestFrom("2001:db8:1:2::1", server.port());
        send(other, "\r\n", 2, MSG_NOSIGNAL);
        EXPECT_NE(AnswerOn(other).find("200 OK"), std::string::npos) << "another network is served";
        for (const int fd : {a, b, third, other}) close(fd);
    });
    inNamespace.join();
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

}  // namespace
