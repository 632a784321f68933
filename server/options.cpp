#include "server/options.h"

#include <charconv>
#include <functional>
#include <map>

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
           "  --posts-per-minute N   submissions allowed per client address and minute (default 20, 0 = no limit)\n"
           "  --max-body BYTES       largest request body accepted (default 4096)\n"
           "  --threads N            request threads (default: sixteen per processor, at least 64)\n"
           "  --board-cache-ms N     a rendered board is reused this long unless a score is saved here\n"
           "                         (default 1000; 0 = always read the database)\n"
           "  --web-root DIR         also serve the game's web build from DIR under /play/\n"
           "  --quiet                no access log\n";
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
        {"--threads", {integer(o.threads, 1, 1024), "a whole number from 1 to 1024"}},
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
