#pragma once
// The leaderboard's HTTP(S) front: routes under the base path, checks, access log.
//   <base>add     POST form match_id, username, score -> {"error": bool, "message": "..."}
//   <base>get     the season's best entries as JSON
//   <base>board   the same as an HTML page for people
//   <base>health  and /healthz: 200 while the database answers
#include <functional>
#include <memory>
#include <string>

#include "server/board_cache.h"
#include "server/options.h"
#include "server/rate_limiter.h"
#include "server/score_store.h"

namespace httplib {
class Server;
}

namespace leaderboard {

// Request threads, and database connections per server process (fewer: PostgreSQL's connection
// limit is shared by every server process).
int WorkerThreads(const ServerOptions& options);
int DatabaseConnections(const ServerOptions& options);

class LeaderboardServer {
public:
    using LogSink = std::function<void(const std::string& line)>;
    LeaderboardServer(const ServerOptions& options, ScoreStore& store, LogSink accessLog, LogSink errorLog);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Loads TLS material (when asked for) and binds the address; false with `error` set.
    bool Bind(std::string& error);
    int port() const { return port_; }
    std::string url() const;
    // Serves until Stop (from any thread).
    void Run();
    void Stop();

private:
    void Route();
    const ServerOptions options_;
    ScoreStore& store_;
    RateLimiter limiter_;
    BoardCache board_;
    LogSink accessLog_, errorLog_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
};

}  // namespace leaderboard
