#include "server/handlers.h"

#include <exception>

#include "server/form_body.h"
#include "server/responses.h"

namespace leaderboard {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kUnavailable = "The leaderboard is not available right now; please try again later.";

HttpResponse JsonBoard(const std::string& body) {
    HttpResponse res;
    res.contentType = kJson;
    res.body = body;
    return res;
}

HttpResponse HtmlBoard(const std::string& page) {
    HttpResponse res;
    res.contentType = "text/html; charset=utf-8";
    res.body = page;
    // The page needs no script at all; forbid any that might slip in.
    res.headers = {{"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'"},
                   {"X-Content-Type-Options", "nosniff"}};
    return res;
}

}  // namespace

bool IsFormContentType(const std::string& contentType) {
    std::string type = contentType.substr(0, contentType.find(';'));
    const size_t begin = type.find_first_not_of(" \t");
    if (begin == std::string::npos) return false;
    type = type.substr(begin, type.find_last_not_of(" \t") - begin + 1);
    return EqualsIgnoringCase(type, "application/x-www-form-urlencoded");
}

LeaderboardHandlers::LeaderboardHandlers(const ServerOptions& options, ScoreStore& store,
                                         std::function<bool()> databaseAnswers, LogSink errorLog)
    : options_(options), store_(store), databaseAnswers_(std::move(databaseAnswers)), limiter_(options.postsPerMinute, options.ipv6PrefixBits),
      board_(std::chrono::milliseconds(options.boardCacheMs)), errorLog_(std::move(errorLog)) {}

LeaderboardHandlers::Route LeaderboardHandlers::RouteOf(const HttpRequest& request) const {
    const std::string& base = options_.basePath;
    const bool reads = request.method == "GET" || request.method == "HEAD";
    if (request.method == "POST" && request.path == base + "add") return Route::Add;
    if (reads && request.path == base + "get") return Route::Get;
    if (reads && request.path == base + "board") return Route::Board;
    if (reads && (request.path == base + "health" || request.path == "/healthz")) return Route::Health;
    if (web_ && StaticFiles::Covers(request.path)) return Route::WebBuild;
    if (web_ && reads && request.path == "/") return Route::Home;
    return Route::NotFound;
}

std::optional<HttpResponse> LeaderboardHandlers::AnswerAtOnce(Route route, const HttpRequest& request) {
    switch (route) {
        case Route::Add: return std::nullopt;
        case Route::WebBuild: return std::nullopt;  // files may wait on the disk
        case Route::Get:
            if (const auto body = board_.Peek(BoardCache::Kind::Json)) return JsonBoard(*body);
            return std::nullopt;
        case Route::Board:
            if (const auto page = board_.Peek(BoardCache::Kind::Html)) return HtmlBoard(*page);
            return std::nullopt;
        default: return Handle(route, request);
    }
}

HttpResponse LeaderboardHandlers::Handle(Route route, const HttpRequest& request) {
    try {
        switch (route) {
            case Route::Add: return Add(request);
            case Route::Get: return Get(request);
            case Route::Board: return Board(request);
            case Route::Health: return Health(request);
            case Route::WebBuild: return web_->Serve(request);
            case Route::Home: {
                HttpResponse res = PlainText(302, "The game is at /play/.\n");
                res.headers.emplace_back("Location", "/play/");
                return res;
            }
            case Route::NotFound: return NotFound();
        }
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
    if (!IsFormContentType(request.Header("Content-Type")))
        return JsonMessage(200, true, "The score must be sent as a web form.");
    const auto fields = ParseFormBody(request.body);
    if (!fields) return JsonMessage(200, true, "The submission could not be read.");
    const SubmissionForm form{FirstValue(*fields, "match_id"), FirstValue(*fields, "username"),
                              FirstValue(*fields, "score")};
    const CheckedSubmission checked = CheckSubmission(form, options_.maxScore);
    if (!checked.entry) return JsonMessage(200, true, checked.refusal);
    try {
        const SaveResult saved = store_.Save(options_.season, *checked.entry);
        // A resend after a lost answer is a success; another name or score under that id is not.
        if (saved.duplicate && saved.sameEntry) return JsonMessage(200, false, "already saved");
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
        return JsonBoard(*board_.Get(BoardCache::Kind::Json, [this] {
            return BoardJson(options_.season, store_.Top(options_.season, options_.boardSize));
        }));
    } catch (const StoreError& e) {
        if (errorLog_) errorLog_(std::string("get failed: ") + e.what());
        return JsonMessage(503, true, kUnavailable);
    }
}

HttpResponse LeaderboardHandlers::Board(const HttpRequest&) {
    try {
        return HtmlBoard(*board_.Get(BoardCache::Kind::Html, [this] {
            return BoardPage(options_.season, store_.Top(options_.season, options_.boardSize));
        }));
    } catch (const StoreError& e) {
        if (errorLog_) errorLog_(std::string("board failed: ") + e.what());
        return PlainText(503, "The leaderboard is not available right now.\n");
    }
}

HttpResponse LeaderboardHandlers::Health(const HttpRequest&) {
    const bool up = databaseAnswers_();
    HttpResponse res;
    res.status = up ? 200 : 503;
    res.contentType = kJson;
    res.body = up ? "{\"status\":\"ok\"}" : "{\"status\":\"database unavailable\"}";
    return res;
}

HttpResponse LeaderboardHandlers::NotFound() { return PlainText(404, "Not found.\n"); }

HttpResponse LeaderboardHandlers::Busy() {
    HttpResponse res = JsonMessage(503, true, "The leaderboard is busy right now; please try again in a moment.");
    res.headers.emplace_back("Retry-After", "1");
    return res;
}

}  // namespace leaderboard
