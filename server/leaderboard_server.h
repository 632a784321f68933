#pragma once
// The leaderboard's HTTP(S) front: the HTTP server (server/http_server.h) hands each request
// to the handlers (server/handlers.h), on its own network threads when the answer needs no
// database, else on the request threads, whose queue is bounded.
#include <functional>
#include <memory>
#include <string>

#include "server/handlers.h"
#include "server/health_monitor.h"
#include "server/http_server.h"
#include "server/options.h"
#include "server/request_workers.h"
#include "server/store/score_store.h"

namespace leaderboard {

// Database connections per server process for reading (PostgreSQL's connection limit is
// shared by every server process).
int DatabaseConnections(const ServerOptions& options);
StoreSettings StoreSettingsFor(const ServerOptions& options);

class LeaderboardServer {
public:
    using LogSink = std::function<void(const std::string& line)>;
    LeaderboardServer(const ServerOptions& options, ScoreStore& store, LogSink accessLog, LogSink errorLog);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Opens the web root and TLS material (when asked for) and binds the address; false with `error` set.
    bool Bind(std::string& error);
    int port() const { return http_.port(); }
    std::string url() const;
    // Serves until Stop (from any thread) has let the requests in flight finish.
    void Run();
    void Stop();

private:
    void Serve(HttpRequest request, HttpServer::Reply reply);
    const ServerOptions options_;
    HealthMonitor health_;
    LeaderboardHandlers handlers_;
    HttpServer http_;
    RequestWorkers workers_;  // after http_: joined before the network goes
};

}  // namespace leaderboard
