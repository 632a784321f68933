#pragma once
// What the leaderboard answers, one named handler per endpoint, and the routing between them:
//   <base>add     POST form match_id, username, score -> {"error": bool, "message": "..."}
//   <base>get     the season's best entries as JSON
//   <base>board   the same as an HTML page for people
//   <base>health  and /healthz: 200 while the database answers
//   /play/...     the game's web build, when one is served (server/static_files.h); / leads there
// Handlers are safe to call from many threads at once.
#include <functional>
#include <optional>
#include <string>

#include "server/board_cache.h"
#include "server/http_message.h"
#include "server/options.h"
#include "server/rate_limiter.h"
#include "server/score_store.h"
#include "server/static_files.h"

namespace leaderboard {

class LeaderboardHandlers {
public:
    using LogSink = std::function<void(const std::string& line)>;
    LeaderboardHandlers(const ServerOptions& options, ScoreStore& store, LogSink errorLog);

    // Serves the web build under /play/ from now on.
    void ServeWebBuild(StaticFiles files) { web_ = std::move(files); }

    // Routes by method and path; never throws (an unexpected failure is logged and answered 500).
    HttpResponse Dispatch(const HttpRequest& request);

    HttpResponse Add(const HttpRequest& request);
    HttpResponse Get(const HttpRequest& request);
    HttpResponse Board(const HttpRequest& request);
    HttpResponse Health(const HttpRequest& request);
    static HttpResponse NotFound();
    static HttpResponse TooLarge();

private:
    const ServerOptions options_;
    ScoreStore& store_;
    RateLimiter limiter_;
    BoardCache board_;
    LogSink errorLog_;
    std::optional<StaticFiles> web_;
};

// Request paths come from the network: a copy fit for one log line (control bytes replaced,
// at most 200 bytes).
std::string Printable(const std::string& text);

// "ADDRESS \"METHOD PATH\" STATUS BYTES"
std::string AccessLogLine(const HttpRequest& request, const HttpResponse& response);

}  // namespace leaderboard
