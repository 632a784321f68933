#pragma once
// What the leaderboard answers, one named handler per endpoint, and the routing between them:
//   <base>add     POST form match_id, username, score -> {"error": bool, "message": "..."}
//   <base>run?match_id=ID  POST the recording of that match's fight (plain, or gzip with
//                 Content-Encoding: gzip), once per stored score -> the same JSON shape
//   <base>get     the season's best entries as JSON, each with the state of its run ("run");
//                 entries whose run failed are left out; ?verified=1 lists verified ones only;
//                 ?daily=YYYY-MM-DD the board of that day's daily challenge (ScoreStore::DailyTop)
//   <base>board   the same as an HTML page for people (verified rows marked)
//   <base>run/ID  a verified run's recording (404 for any other)
//   <base>health  and /healthz: at once, 200 while the database answers, else 503
//   /play/...     the game's web build, when one is served (server/static_files.h); / leads there
// Handlers are safe to call from many threads at once. Only `add` and `run`, and `get`, `board`
// and a run's recording when their cached copy is stale, wait on the database, and the web
// build on the disk; the server runs those off the network threads (server/leaderboard_server.h).
#include <functional>
#include <optional>
#include <semaphore>
#include <string>

#include "server/board_cache.h"
#include "server/http_message.h"
#include "server/kept_answers.h"
#include "server/options.h"
#include "server/rate_limiter.h"
#include "server/store/score_store.h"
#include "server/static_files.h"

namespace leaderboard {

class LeaderboardHandlers {
public:
    using LogSink = std::function<void(const std::string& line)>;
    // `databaseAnswers` reports the last health probe's finding without waiting.
    LeaderboardHandlers(const ServerOptions& options, ScoreStore& store, std::function<bool()> databaseAnswers,
                        LogSink errorLog);

    // Serves the web build under /play/ from now on.
    void ServeWebBuild(StaticFiles files) { web_ = std::move(files); }

    enum class Route { Add, SaveRun, Get, Board, RunRecording, Health, WebBuild, Home, NotFound };
    Route RouteOf(const HttpRequest& request) const;
    // The answer when it needs no database (a fresh cached board included); nullopt when it
    // may wait on the database: then Handle it off the network threads.
    std::optional<HttpResponse> AnswerAtOnce(Route route, const HttpRequest& request);
    // Answers by route; never throws (an unexpected failure is logged and answered 500).
    HttpResponse Handle(Route route, const HttpRequest& request);
    HttpResponse Dispatch(const HttpRequest& request) { return Handle(RouteOf(request), request); }

    HttpResponse Add(const HttpRequest& request);
    HttpResponse SaveRun(const HttpRequest& request);
    HttpResponse Get(const HttpRequest& request);
    HttpResponse RunRecording(const HttpRequest& request);
    HttpResponse Board(const HttpRequest& request);
    HttpResponse Health(const HttpRequest& request);
    static HttpResponse NotFound();
    // Every request thread busy and the queue full.
    static HttpResponse Busy();

    static constexpr int kRunSlots = 4;

private:
    std::optional<HttpResponse> CachedRun(const HttpRequest& request);
    HttpResponse DailyBoard(const std::string& day);
    const ServerOptions options_;
    ScoreStore& store_;
    std::function<bool()> databaseAnswers_;
    RateLimiter limiter_;
    BoardCache board_;
    KeptAnswers runs_;           // verified recordings
    KeptAnswers dailyBoards_;    // daily boards as JSON, by day
    static constexpr size_t kKeptRuns = 32, kKeptDailyBoards = 8;
    // Runs being unpacked, hashed and stored at once (each holds up to --max-run-bytes).
    std::counting_semaphore<> runSlots_{kRunSlots};
    LogSink errorLog_;
    std::optional<StaticFiles> web_;
};

// True when the Content-Type names a web form, whatever its case and parameters.
bool IsFormContentType(const std::string& contentType);

}  // namespace leaderboard
