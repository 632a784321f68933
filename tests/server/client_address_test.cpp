// Client addresses in one spelling, IPv6 counted per network, X-Forwarded-For read from the last
// hop inward, and who makes room in a full connection table.
#include <gtest/gtest.h>

#include "server/client_address.h"
#include "server/connection_registry.h"

using namespace leaderboard;
using namespace std::chrono_literals;

TEST(ClientAddress, OneSpellingPerAddressAndNothingElse) {
    struct Case { std::string text, normal; };
    for (const Case& c : std::vector<Case>{
             {"192.0.2.7", "192.0.2.7"},
             {" 192.0.2.7 ", "192.0.2.7"},
             {"192.0.2.7:5000", "192.0.2.7"},
             {"::ffff:192.0.2.7", "192.0.2.7"},       // a v4 peer of a server on [::]
             {"::FFFF:c000:0207", "192.0.2.7"},
             {"2001:DB8:0:0::1", "2001:db8::1"},
             {"2001:0db8:0000:0000:0000:0000:0000:0001", "2001:db8::1"},
             {"[2001:db8::1]", "2001:db8::1"},
             {"[2001:db8::1]:443", "2001:db8::1"},
             {"::1", "::1"},
             {"unknown", ""},
             {"", ""},
             {"192.0.2.256", ""},
             {"192.0.2.7:http", ""},
             {"[192.0.2.7]", ""},
             {"[2001:db8::1", ""},
             {"[2001:db8::1]x", ""},
             {"2001:db8::1%eth0", ""},
             {"10.0.0.1, 10.0.0.2", ""},
             {"_hidden", ""},
         }) {
        EXPECT_EQ(NormalAddress(c.text), c.normal) << c.text;
    }
}

TEST(ClientAddress, IPv6IsCountedByItsNetworkAndIPv4ByItself) {
    EXPECT_EQ(AddressGroup("2001:db8:1:2:aaaa:bbbb:cccc:dddd", 64), "2001:db8:1:2::/64");
    EXPECT_EQ(AddressGroup("2001:db8:1:2::1", 64), AddressGroup("2001:db8:1:2:ffff::9", 64));
    EXPECT_NE(AddressGroup("2001:db8:1:2::1", 64), AddressGroup("2001:db8:1:3::1", 64));
    EXPECT_EQ(AddressGroup("2001:db8:1:2::1", 48), AddressGroup("2001:db8:1:3::1", 48));
    EXPECT_EQ(AddressGroup("2001:db8:1:2::1", 56), "2001:db8:1::/56");
    EXPECT_EQ(AddressGroup("2001:db8:1:2ff::1", 60), "2001:db8:1:2f0::/60");  // a prefix inside a group of 16 bits
    EXPECT_EQ(AddressGroup("2001:db8::1", 128), "2001:db8::1");
    EXPECT_EQ(AddressGroup("192.0.2.7", 64), "192.0.2.7");
    EXPECT_EQ(AddressGroup("::1", 64), "::/64");
}

TEST(ClientAddress, ForwardedForIsReadFromTheLastHopInward) {
    const std::set<std::string> trusted = {"10.0.0.2", "10.0.0.3"};
    struct Case { std::string peer; std::vector<std::string> lines; std::string client, why; };
    for (const Case& c : std::vector<Case>{
             {"10.0.0.2", {"198.51.100.4"}, "198.51.100.4", "the proxy names the client"},
             {"10.0.0.2", {}, "10.0.0.2", "a proxy that names nobody is the client"},
             {"192.0.2.9", {"198.51.100.4"}, "192.0.2.9", "nobody else may name the client"},
             {"10.0.0.2", {"203.0.113.1, 198.51.100.4"}, "198.51.100.4", "what the client wrote is passed over"},
             {"10.0.0.2", {"203.0.113.1", "198.51.100.4"}, "198.51.100.4", "a proxy that appends a line of its own"},
             {"10.0.0.2", {"203.0.113.1", "198.51.100.4, 10.0.0.3"}, "198.51.100.4", "two proxies in a row"},
             {"10.0.0.2", {"198.51.100.4, unknown"}, "10.0.0.2", "no address ends the walk at the last trusted hop"},
             {"10.0.0.2", {"198.51.100.4, 10.0.0.3, garbage"}, "10.0.0.2", "garbage is never a key"},
             {"10.0.0.2", {"garbage, 10.0.0.3"}, "10.0.0.3", "garbage behind a trusted hop: that hop"},
             {"10.0.0.2", {"198.51.100.4, , "}, "198.51.100.4", "empty list elements are nothing"},
             {"10.0.0.2", {"2001:DB8:0::7"}, "2001:db8::7", "IPv6 in its one spelling"},
             {"10.0.0.2", {"[2001:db8::7]:61000"}, "2001:db8::7", "with a port"},
             {"10.0.0.2", {"::ffff:198.51.100.4"}, "198.51.100.4", "IPv4-mapped"},
         }) {
        EXPECT_EQ(ForwardedClient(c.peer, c.lines, trusted), c.client) << c.why;
    }
}

TEST(ConnectionRegistry, WhoMakesRoomWhenTheTableIsFull) {
    using Clock = ConnectionRegistry::Clock;
    const auto t0 = Clock::now();
    ConnectionRegistry registry(4, 100, 64);
    std::vector<uint64_t> closed;
    const auto admit = [&](uint64_t id, Clock::time_point at) {
        return registry.Admit(id, "192.0.2." + std::to_string(id), [&closed, id] { closed.push_back(id); }, at);
    };
    auto answering = admit(1, t0).progress;
    answering->Answering();
    auto fastHead = admit(2, t0).progress;
    fastHead->Received(400);  // 400 bytes in its first seconds
    auto slowHead = admit(3, t0).progress;
    slowHead->Received(3);  // three bytes in the same time
    auto body = admit(4, t0).progress;
    body->Body(t0);
    // Full: the slowest head makes room, not the body, the faster head or the answer.
    EXPECT_EQ(admit(5, t0 + 3s).admission, ConnectionRegistry::Admission::Admitted);
    EXPECT_EQ(closed, std::vector<uint64_t>{3});
    // An idle connection makes room before anyone in a request.
    auto idle = registry.Admit(6, "192.0.2.6", [&closed] { closed.push_back(6); }, t0 + 3s);
    EXPECT_EQ(idle.admission, ConnectionRegistry::Admission::Admitted);
    EXPECT_EQ(closed, (std::vector<uint64_t>{3, 2})) << "a full table again: of the heads the slower (2 against 5)";
    idle.progress->Idle(t0 + 3s);
    EXPECT_EQ(admit(7, t0 + 4s).admission, ConnectionRegistry::Admission::Admitted);
    EXPECT_EQ(closed.back(), 6u);
    EXPECT_EQ(registry.open(), 4u);
    EXPECT_EQ(registry.evicted(), 3u);
}

TEST(ConnectionRegistry, OneIPv6NetworkCountsAsOneAddress) {
    ConnectionRegistry registry(100, 2, 64, {"2001:db8:9::1"});
    const auto admission = [&](uint64_t id, const std::string& address) {
        return registry.Admit(id, address, [] {}).admission;
    };
    EXPECT_EQ(admission(1, "2001:db8:1:2::1"), ConnectionRegistry::Admission::Admitted);
    EXPECT_EQ(admission(2, "2001:db8:1:2::2"), ConnectionRegistry::Admission::Admitted);
    EXPECT_EQ(admission(3, "2001:db8:1:2:ffff:ffff:ffff:ffff"), ConnectionRegistry::Admission::TooManyFromAddress);
    EXPECT_EQ(admission(4, "2001:db8:1:3::1"), ConnectionRegistry::Admission::Admitted) << "the next network";
    EXPECT_EQ(registry.openFrom("2001:db8:1:2::77"), 2u);
    for (uint64_t id = 5; id < 9; ++id)
        EXPECT_EQ(admission(id, "2001:db8:9::1"), ConnectionRegistry::Admission::Admitted) << "a trusted proxy";
    registry.Remove(1);
    EXPECT_EQ(admission(9, "2001:db8:1:2::3"), ConnectionRegistry::Admission::Admitted);
}
