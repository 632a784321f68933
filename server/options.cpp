#include "server/options.h"

#include <arpa/inet.h>

#include <charconv>
#include <functional>
#include <map>

#include "server/client_address.h"

namespace leaderboard {

namespace {

bool ParseInt(const std::string& text, int64_t min, int64_t max, int64_t& out) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

bool ParseListen(const std::string& text, ServerOptions& o) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int64_t port = 0;
    if (!ParseInt(text.substr(colon + 1), 0, 65535, port)) return false;
    o.host = host;
    o.port = static_cast<int>(port);
    return true;
}

constexpr const char* kMilliseconds = "a number of milliseconds from 10 to 3600000";

// "127.0.0.1,::1" -> the addresses, each checked to be an IP address, in their one spelling.
bool ParseAddressList(const std::string& text, std::set<std::string>& out) {
    std::set<std::string> addresses;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        unsigned char bytes[sizeof(in6_addr)];
        if (inet_pton(AF_INET, item.c_str(), bytes) != 1 && inet_pton(AF_INET6, item.c_str(), bytes) != 1) return false;
        addresses.insert(NormalAddress(item));
        start = end + 1;
    }
    out = std::move(addresses);
    return true;
}

bool IsDatabaseAddress(const std::string& text) {
    return (text.rfind("sqlite:", 0) == 0 && text.size() > 7) || text.rfind("postgresql://", 0) == 0 ||
           text.rfind("postgres://", 0) == 0;
}

}  // namespace

std::string Usage() {
    return "usage: arcwyn-leaderboard [options]\n"
           "  --listen ADDR:PORT     address to serve on (default 127.0.0.1:8787; port 0 picks one)\n"
           "  --db sqlite:PATH       SQLite file (default: leaderboard.sqlite3 in the data folder)\n"
           "  --db postgresql://...  PostgreSQL database shared by any number of servers (the password\n"
           "                         may come from PGPASSWORD or ~/.pgpass instead of the address)\n"
           "  --season N             the current season (default 1)\n"
           "  --max-score N          highest score accepted (default 1000000)\n"
           "  --board-size N         entries returned by get and shown on the board (default 100)\n"
           "  --base-path P          path the endpoints live under (default /wp-json/leaderboard/v1/)\n"
           "  --tls-cert FILE        serve HTTPS with this certificate chain (PEM) ...\n"
           "  --tls-key FILE         ... and this private key (PEM)\n"
           "  --web-root DIR         also serve the game's web build from DIR under /play/\n"
           "  --posts-per-minute N   submissions allowed per client address and minute (default 20, 0 = no limit)\n"
           "  --trusted-proxy ADDRS  comma-separated addresses of reverse proxies whose X-Forwarded-For\n"
           "                         names the client (for the limits per address); default none. List\n"
           "                         each as the address it connects from: an IPv4 proxy reaching a server\n"
           "                         on [::] is matched by its IPv4 address (::ffff:10.0.0.2 is 10.0.0.2).\n"
           "                         X-Forwarded-For is read from its last entry inward, over all its\n"
           "                         lines: the first address that is no trusted proxy is the client\n"
           "  --board-cache-ms N     a rendered board is reused this long unless a score is saved here\n"
           "                         (default 1000; 0 = always read the database)\n"
           "  --quiet                no access log\n"
           "limits (what one client may make the server spend):\n"
           "  --max-body BYTES       largest request body, sized or chunked (default 4096; a score form is\n"
           "                         under 200 bytes)\n"
           "  --max-run-bytes BYTES  largest run recording, as sent and unpacked (default 33554432, 32 MiB:\n"
           "                         a two-hour fight fits); larger ones get 413\n"
           "  --max-header-bytes N   request line and headers together (default 8192)\n"
           "  --max-headers N        header fields per request (default 64; browsers send about 20)\n"
           "  --max-request-line N   method, path and version (default 2048; our paths are short)\n"
           "  --header-timeout-ms N  from a request's first byte to its last header (default 10000)\n"
           "  --request-timeout-ms N from a request's first byte to its last body byte (default 15000)\n"
           "  --idle-timeout-ms N    a kept-alive connection with no request is closed (default 30000)\n"
           "  --send-timeout-ms N    an answer the client takes nothing of this long is dropped (default 20000)\n"
           "  --min-send-rate N      bytes a second an answer must average once it has been under way for\n"
           "                         --send-timeout-ms, else it is dropped (default 2048, so a slow reader\n"
           "                         cannot hold it; a phone on a poor network reads ten times that; 0 = none)\n"
           "  --tls-handshake-timeout-ms N\n"
           "                         from the connection to the end of its TLS handshake (default 5000)\n"
           "  --max-connections N    open connections (default 20000; about 3 KB each, up to 8 KB more while\n"
           "                         a request head arrives; see docs/deploy.md); when full, idle ones make\n"
           "                         room first, then those slowest in their handshake or head, then in\n"
           "                         their body; a new one gets 503 only when all are being answered\n"
           "  --max-connections-per-address N\n"
           "                         open connections from one address, trusted proxies aside (default 64)\n"
           "  --ipv6-prefix BITS     IPv6 clients are counted per network of this prefix for the limits\n"
           "                         per address, since one host owns a whole /64 (default 64; 128 = per address)\n"
           "  --threads N            threads for requests that wait on the database (default 64)\n"
           "  --max-queued N         such requests waiting for a thread; more get 503 at once (default 512)\n"
           "  --db-timeout-ms N      longest wait for the database (a connection, a lock, a statement);\n"
           "                         then 503 with a readable message (default 3000)\n"
           "  --max-batch N          scores written in one transaction when many arrive together\n"
           "                         (default 256; 1 = one transaction and one disk sync per score)\n"
           "  --shutdown-grace-ms N  on SIGTERM, how long requests in flight may take to finish (default 10000)\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ServerOptions o;
    ParsedOptions result;
    using Setter = std::function<bool(const std::string&)>;
    auto integer = [](auto& field, int64_t min, int64_t max) {
        return Setter([&field, min, max](const std::string& v) {
            int64_t n = 0;
            if (!ParseInt(v, min, max, n)) return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(n);
            return true;
        });
    };
    auto text = [](std::string& field) {
        return Setter([&field](const std::string& v) { field = v; return !v.empty(); });
    };
    const std::map<std::string, std::pair<Setter, const char*>> flags = {
        {"--listen", {[&o](const std::string& v) { return ParseListen(v, o); }, "ADDR:PORT, e.g. 127.0.0.1:8787"}},
        {"--db", {[&o](const std::string& v) { o.database = v; return IsDatabaseAddress(v); },
                  "sqlite:PATH or postgresql://..."}},
        {"--season", {integer(o.season, 0, INT32_MAX), "a whole number from 0"}},
        {"--max-score", {integer(o.maxScore, 0, INT32_MAX), "a whole number from 0 to 2147483647"}},
        {"--board-size", {integer(o.boardSize, 1, 100000), "a whole number from 1 to 100000"}},
        {"--base-path", {[&o](const std::string& v) {
                             o.basePath = v;
                             return v.size() >= 1 && v.front() == '/' && v.back() == '/' &&
                                    v.find_first_of("?#* \t\r\n") == std::string::npos;
                         },
                         "a path that starts and ends with /"}},
        {"--tls-cert", {text(o.tlsCert), "a file name"}},
        {"--tls-key", {text(o.tlsKey), "a file name"}},
        {"--web-root", {text(o.webRoot), "a folder"}},
        {"--posts-per-minute", {integer(o.postsPerMinute, 0, 1000000000), "a whole number from 0"}},
        {"--max-body", {integer(o.maxBodyBytes, 256, 1 << 20), "a number of bytes from 256 to 1048576"}},
        {"--max-run-bytes", {integer(o.maxRunBytes, 4096, int64_t{1} << 30), "a number of bytes from 4096 to 1073741824"}},
        {"--threads", {integer(o.threads, 1, 1024), "a whole number from 1 to 1024"}},
        {"--max-header-bytes", {integer(o.maxHeaderBytes, 1024, 1 << 20), "a number of bytes from 1024 to 1048576"}},
        {"--max-headers", {integer(o.maxHeaders, 8, 10000), "a whole number from 8 to 10000"}},
        {"--max-request-line", {integer(o.maxRequestLine, 64, 1 << 20), "a number of bytes from 64 to 1048576"}},
        {"--header-timeout-ms", {integer(o.headerTimeoutMs, 10, 3600000), kMilliseconds}},
        {"--request-timeout-ms", {integer(o.requestTimeoutMs, 10, 3600000), kMilliseconds}},
        {"--idle-timeout-ms", {integer(o.idleTimeoutMs, 10, 3600000), kMilliseconds}},
        {"--send-timeout-ms", {integer(o.sendTimeoutMs, 10, 3600000), kMilliseconds}},
        {"--max-connections", {integer(o.maxConnections, 1, 1000000), "a whole number from 1 to 1000000"}},
        {"--tls-handshake-timeout-ms", {integer(o.tlsHandshakeTimeoutMs, 10, 3600000), kMilliseconds}},
        {"--min-send-rate", {integer(o.minSendRate, 0, 1 << 30), "a number of bytes a second from 0"}},
        {"--ipv6-prefix", {integer(o.ipv6PrefixBits, 1, 128), "a number of bits from 1 to 128"}},
        {"--max-connections-per-address", {integer(o.maxConnectionsPerAddress, 1, 1000000), "a whole number from 1 to 1000000"}},
        {"--max-queued", {integer(o.maxQueued, 1, 1000000), "a whole number from 1 to 1000000"}},
        {"--db-timeout-ms", {integer(o.dbTimeoutMs, 10, 3600000), kMilliseconds}},
        {"--max-batch", {integer(o.maxBatch, 1, 10000), "a whole number from 1 to 10000"}},
        {"--shutdown-grace-ms", {integer(o.shutdownGraceMs, 0, 3600000), "a number of milliseconds from 0 to 3600000"}},
        {"--trusted-proxy", {[&o](const std::string& v) { return ParseAddressList(v, o.trustedProxies); },
                             "comma-separated IP addresses"}},
        {"--board-cache-ms", {integer(o.boardCacheMs, 0, 3600000), "a number of milliseconds from 0 to 3600000"}},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--help" || name == "-h") {
            result.help = true;
            result.message = Usage();
            return result;
        }
        if (name == "--quiet" && !value) {
            o.quiet = true;
            continue;
        }
        const auto flag = flags.find(name);
        if (flag == flags.end()) {
            result.message = "unknown option " + name + " (see --help)";
            return result;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                result.message = name + " needs a value: " + flag->second.second;
                return result;
            }
            value = args[++i];
        }
        if (!flag->second.first(*value)) {
            const std::string shown = name == "--db" ? RedactDatabaseAddress(*value) : *value;
            result.message = "bad value \"" + shown + "\" for " + name + ": expected " + flag->second.second;
            return result;
        }
    }
    if (o.tlsCert.empty() != o.tlsKey.empty()) {
        result.message = "--tls-cert and --tls-key must be given together";
        return result;
    }
    result.options = o;
    return result;
}

std::string RedactDatabaseAddress(const std::string& address) {
    std::string out = address;
    // URL form: scheme://user:password@host/...
    const size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        const size_t authorityStart = scheme + 3;
        const size_t at = out.find('@', authorityStart);
        const size_t slash = out.find('/', authorityStart);
        if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
            const size_t colon = out.find(':', authorityStart);
            if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // Query form: ...?password=secret&...
    for (size_t pos = out.find("password="); pos != std::string::npos; pos = out.find("password=", pos + 1)) {
        const size_t start = pos + 9;
        const size_t end = out.find('&', start);
        out.replace(start, (end == std::string::npos ? out.size() : end) - start, "***");
    }
    return out;
}

}  // namespace leaderboard
