/*
 * Turns address text into one spelling, so that addresses can be compared as strings and used as
 * keys. NormalAddress strips blanks, brackets and port, then leaves the parsing to inet_pton and
 * the spelling to inet_ntop. ForwardedClient applies it to forwarded entries before looking them
 * up among the trusted proxies, and AddressGroup cuts its IPv6 results down to a prefix. Text that
 * does not parse becomes an empty string, which callers must test for.
 */
#include "server/client_address.h"

#include <arpa/inet.h>

#include <cstring>

namespace leaderboard {

namespace {

std::string_view Trimmed(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Checks the form only, one to five digits; the port is dropped afterwards, so its value is never
// used.
bool IsPort(std::string_view text) {
    if (text.empty() || text.size() > 5) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsV4Mapped(const in6_addr& a) {
    static const unsigned char kPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return std::memcmp(a.s6_addr, kPrefix, sizeof kPrefix) == 0;
}

std::string V4Text(const void* bytes) {
    char text[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, bytes, text, sizeof text) ? text : "";
}

std::string V6Text(const in6_addr& address) {
    char text[INET6_ADDRSTRLEN];
    return inet_ntop(AF_INET6, &address, text, sizeof text) ? text : "";
}

// A bare address (no brackets, no port) in its one spelling, or "".
std::string BareAddress(std::string_view text) {
    // No textual address reaches INET6_ADDRSTRLEN, which counts the terminating null, so longer
    // input is refused before it is copied. The copy is needed because inet_pton wants a
    // terminated string and a string_view need not be one.
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return {};
    const std::string copy(text);
    in_addr v4{};
    if (inet_pton(AF_INET, copy.c_str(), &v4) == 1) return V4Text(&v4);
    in6_addr v6{};
    if (inet_pton(AF_INET6, copy.c_str(), &v6) != 1) return {};
    return IsV4Mapped(v6) ? V4Text(v6.s6_addr + 12) : V6Text(v6);
}

// The entries of X-Forwarded-For, every line in order; empty list elements are no entries.
std::vector<std::string_view> Entries(const std::vector<std::string>& lines) {
    // The views point into `lines`, which must outlive the result.
    std::vector<std::string_view> entries;
    for (const std::string& line : lines) {
        size_t start = 0;
        while (start <= line.size()) {
            size_t end = line.find(',', start);
            if (end == std::string::npos) end = line.size();
            const std::string_view entry = Trimmed(std::string_view(line).substr(start, end - start));
            if (!entry.empty()) entries.push_back(entry);
            start = end + 1;
        }
    }
    return entries;
}

}  // namespace

std::string NormalAddress(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos) return {};
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && !(rest.front() == ':' && IsPort(rest.substr(1)))) return {};
        const std::string inner = BareAddress(text.substr(1, close - 1));
        return inner.find(':') != std::string::npos ? inner : std::string();  // brackets hold IPv6 only
    }
    if (const size_t colon = text.find(':'); colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
        // One colon: IPv4 with a port.
        if (!IsPort(text.substr(colon + 1))) return {};
        const std::string v4 = BareAddress(text.substr(0, colon));
        return v4.find(':') == std::string::npos ? v4 : std::string();
    }
    return BareAddress(text);
}

std::string AddressGroup(const std::string& address, int ipv6PrefixBits) {
    in6_addr v6{};
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &v6) != 1) return address;
    if (ipv6PrefixBits >= 128) return address;
    const int bits = ipv6PrefixBits < 0 ? 0 : ipv6PrefixBits;
    for (int i = 0; i < 16; ++i) {
        // How many of the wanted bits fall in byte i or later. With 60 bits, bytes 0 to 6 stay
        // whole, byte 7 has keep = 4 and is masked with 0xf0, and the rest become zero.
        const int keep = bits - i * 8;
        if (keep >= 8) continue;
        v6.s6_addr[i] = keep <= 0 ? 0 : static_cast<unsigned char>(v6.s6_addr[i] & (0xff << (8 - keep)));
    }
    return V6Text(v6) + "/" + std::to_string(bits);
}

std::string ForwardedClient(const std::string& peer, const std::vector<std::string>& forwardedLines,
                            const std::set<std::string>& trustedProxies) {
    std::string client = peer;
    if (!trustedProxies.count(peer)) return client;
    const auto entries = Entries(forwardedLines);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const std::string address = NormalAddress(*it);
        if (address.empty()) break;
        client = address;
        if (!trustedProxies.count(address)) break;
    }
    return client;
}

}  // namespace leaderboard
