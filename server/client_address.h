#pragma once
// Client addresses as the limits per address see them: one spelling per address (IPv6 in its
// canonical form, IPv4-mapped IPv6 as plain IPv4, so a proxy reaching a server on [::] over IPv4
// is still 10.0.0.2), IPv6 counted by its network prefix (one host owns a whole /64), and the
// client a chain of trusted proxies names in X-Forwarded-For.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace leaderboard {

// The address in its one spelling, or "" when `text` is no IP address. Besides a bare address
// it takes the forms proxies write with a port: "[2001:db8::1]:443", "[2001:db8::1]" and
// "192.0.2.7:5000".
std::string NormalAddress(std::string_view text);

// What the per-address limits count: an IPv4 address itself, an IPv6 address by its first
// `ipv6PrefixBits` bits ("2001:db8:1:2::/64"). `address` is a NormalAddress.
std::string AddressGroup(const std::string& address, int ipv6PrefixBits);

// The client of a request that came from `peer` (a NormalAddress): with `peer` a trusted proxy,
// X-Forwarded-For (every line, in order) is read from its last entry inward, passing over the
// trusted proxies; the first other address is the client. An entry that is no address ends the
// walk: the innermost trusted hop reached is then taken as the client, for what lies beyond it
// was written by someone we do not trust to write it.
std::string ForwardedClient(const std::string& peer, const std::vector<std::string>& forwardedLines,
                            const std::set<std::string>& trustedProxies);

}  // namespace leaderboard
