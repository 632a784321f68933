#include "server/handlers.h"

#include <exception>

#include "server/form_body.h"
#include "server/responses.h"

namespace leaderboard {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kUnavailable = "The leaderboard is not available right now; please try again later.";

}  // namespace

std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

std::string AccessLogLine(const HttpRequest& request, const HttpResponse& response) {
    return request.remoteAddress + " \"" + Printable(request.method) + " " + Printable(request.path) + "\" " +
           std::to_string(response.status) + " " + std::to_string(response.BodySize());
}

LeaderboardHandlers::LeaderboardHandlers(const ServerOptions& options, ScoreStore& store, LogSink errorLog)
    : options_(options), store_(store), limiter_(options.postsPerMinute),
      board_(std::chrono::milliseconds(options.boardCacheMs)), errorLog_(std::move(errorLog)) {}

HttpResponse LeaderboardHandlers::Dispatch(const HttpRequest& request) {
    const std::string& base = options_.basePath;
    const bool reads = request.method == "GET" || request.method == "HEAD";
    try {
        if (request.method == "POST" && request.path == base + "add") return Add(request);
        if (reads && request.path == base + "get") return Get(request);
        if (reads && request.path == base + "board") return Board(request);
        if (reads && (request.path == base + "health" || request.path == "/healthz")) return Health(request);
        if (web_ && StaticFiles::Covers(request.path)) return web_->Serve(request);
        if (web_ && reads && request.path == "/") {
            HttpResponse res = PlainText(302, "The game is at /play/.\n");
            res.headers.emplace_back("Location", "/play/");
            return res;
        }
        return NotFound();
    } catch (const std::exception& e) {
        if (errorLog_) errorLog_(request.method + " " + Printable(request.path) + " failed: " + e.what());
    } catch (...) {
        if (errorLog_) errorLog_(request.method + " " + Printable(request.path) + " failed: unknown error");
    }
    // The client gets a plain 500 without internals.
    return PlainText(500, "Internal error.\n");
}

HttpResponse LeaderboardHandlers::Add(const HttpRequest& request) {
    if (!limiter_.Allow(request.remoteAddress))
        return JsonMessage(429, true, "Too many scores sent from your address; please wait a minute.");
    if (request.Header("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
        return JsonMessage(200, true, "The score must be sent as a web form.");
    const auto fields = ParseFormBody(request.body);
    if (!fields) return JsonMessage(200, true, "The submission could not be read.");
    const SubmissionForm form{FirstValue(*fields, "match_id"), FirstValue(*fields, "username"),
                              FirstValue(*fields, "score")};
    const CheckedSubmission checked = CheckSubmission(form, options_.maxScore);
    if (!checked.entry) return JsonMessage(200, true, checked.refusal);
    try {
        const SaveResult saved = store_.Save(options_.season, *checked.entry);
        if (saved.duplicate) return JsonMessage(200, true, "This match was already sent; its first score stays.");
        board_.Invalidate();
        return JsonMessage(200, false,
                           "Score saved: place " + std::to_string(saved.place) + " of " + std::to_string(saved.total));
    } catch (const StoreError& e) {
        if (errorLog_) errorLog_(std::string("add failed: ") + e.what());
        return JsonMessage(503, true, kUnavailable);
    }
}

HttpResponse LeaderboardHandlers::Get(const HttpRequest&) {
    try {
        const auto body = board_.Get(BoardCache::Kind::Json, [this] {
            return BoardJson(options_.season, store_.Top(options_.season, options_.boardSize));
        });
        HttpResponse res;
        res.contentType = kJson;
        res.body = *body;
        return res;
    } catch (const StoreError& e) {
        if (errorLog_) errorLog_(std::string("get failed: ") + e.what());
        return JsonMessage(503, true, kUnavailable);
    }
}

HttpResponse LeaderboardHandlers::Board(const HttpRequest&) {
    try {
        const auto page = board_.Get(BoardCache::Kind::Html, [this] {
            return BoardPage(options_.season, store_.Top(options_.season, options_.boardSize));
        });
        HttpResponse res;
        res.contentType = "text/html; charset=utf-8";
        res.body = *page;
        // The page needs no script at all; forbid any that might slip in.
        res.headers = {{"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'"},
                       {"X-Content-Type-Options", "nosniff"}};
        return res;
    } catch (const StoreError& e) {
        if (errorLog_) errorLog_(std::string("board failed: ") + e.what());
        return PlainText(503, "The leaderboard is not available right now.\n");
    }
}

HttpResponse LeaderboardHandlers::Health(const HttpRequest&) {
    const bool up = store_.Healthy();
    HttpResponse res;
    res.status = up ? 200 : 503;
    res.contentType = kJson;
    res.body = up ? "{\"status\":\"ok\"}" : "{\"status\":\"database unavailable\"}";
    return res;
}

HttpResponse LeaderboardHandlers::NotFound() { return PlainText(404, "Not found.\n"); }

HttpResponse LeaderboardHandlers::TooLarge() { return JsonMessage(413, true, "The submission is too large."); }

}  // namespace leaderboard
