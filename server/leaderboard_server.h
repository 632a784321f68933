#pragma once
// The leaderboard's HTTP(S) front: reads requests off the wire, hands them to the handlers
// (server/handlers.h), writes the answers and the access log.
#include <functional>
#include <memory>
#include <string>

#include "server/handlers.h"
#include "server/options.h"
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
    LeaderboardHandlers handlers_;
    LogSink accessLog_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
};

}  // namespace leaderboard
