#pragma once
// Command line of arcwyn-leaderboard.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace leaderboard {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8787;  // 0 picks a free port (printed at start)
    std::string database;  // "sqlite:PATH" or "postgresql://..."; empty = a file in the data folder
    int season = 1;
    int64_t maxScore = 1000000;
    int boardSize = 100;
    std::string basePath = "/wp-json/leaderboard/v1/";
    std::string tlsCert;
    std::string tlsKey;
    int postsPerMinute = 20;  // per client address; 0 = no limit
    size_t maxBodyBytes = 4096;
    // A run's recording, as sent and unpacked. The bot, drawing all the time, records 123 KB a
    // minute: a two-hour fight is 15 MB (4.4 MB in gzip), half the cap.
    size_t maxRunBytes = size_t{32} << 20;
    int threads = 64;  // threads that run requests which wait on the database
    int boardCacheMs = 1000;  // how long a rendered board may be served to readers; 0 = never cached
    // Limits on what clients may make the server spend (the reasons are in --help).
    size_t maxHeaderBytes = 8192;
    size_t maxHeaders = 64;
    size_t maxRequestLine = 2048;
    int headerTimeoutMs = 10000;
    int requestTimeoutMs = 15000;
    int idleTimeoutMs = 30000;
    int sendTimeoutMs = 20000;
    int tlsHandshakeTimeoutMs = 5000;
    size_t minSendRate = 2048;  // bytes a second; 0 = none
    size_t maxConnections = 20000;
    size_t maxConnectionsPerAddress = 64;
    int ipv6PrefixBits = 64;
    size_t maxQueued = 512;
    int dbTimeoutMs = 3000;
    int maxBatch = 256;
    int shutdownGraceMs = 10000;
    std::set<std::string> trustedProxies;  // in their one spelling (server/client_address.h)
    std::string webRoot;  // a folder with the game's web build, served under /play/; empty = none
    bool quiet = false;  // no access log
};

struct ParsedOptions {
    std::optional<ServerOptions> options;  // empty when the command line is wrong or asks for help
    std::string message;  // the error, or the usage text for --help
    bool help = false;
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string Usage();

// The database address with any password replaced by "***", fit for logs.
std::string RedactDatabaseAddress(const std::string& address);

}  // namespace leaderboard
