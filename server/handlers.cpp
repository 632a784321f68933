/*
 * Turns parsed HTTP requests into the leaderboard's answers. A request is first given a route;
 * AnswerAtOnce then replies if memory holds all it needs, and its nullopt sends the caller on to
 * Handle, which may wait on the store. Reads look in the caches first and fill them from the store
 * on a miss, while a newly stored score clears the season's boards. A StoreError is logged and
 * answered 503 by the endpoint that met it; other exceptions end in Handle as a 500.
 */
#include "server/handlers.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>

#include "server/form_body.h"
#include "server/responses.h"
#include "server/store/run_bytes.h"

namespace leaderboard {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
// Sent in place of the StoreError's own text, which goes to the log only.
constexpr const char* kUnavailable = "The leaderboard is not available right now; please try again later.";

// The body is copied because the cached string it comes from may be serving other requests too.
HttpResponse JsonBoard(const std::string& body) {
    HttpResponse res;
    res.contentType = kJson;
    res.body = body;
    return res;
}

// With default-src 'none' images, fonts and fetches are blocked as well as scripts, so a page that
// starts to use one needs its own directive here.
HttpResponse HtmlBoard(const std::string& page) {
    HttpResponse res;
    res.contentType = "text/html; charset=utf-8";
    res.body = page;
    // The page needs no script at all; forbid any that might slip in.
    res.headers = {{"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'"},
                   {"X-Content-Type-Options", "nosniff"}};
    return res;
}

// get?verified=1 and board?verified=1 list verified runs only.
bool VerifiedOnly(const HttpRequest& request) {
    const auto query = ParseFormBody(request.query);
    // An unreadable query or a missing field compares unequal to "1" and gives the ordinary list.
    // The first value decides: verified=0&verified=1 is not verified.
    return query && FirstValue(*query, "verified") == "1";
}

// get?daily=DAY: the day asked for, whether it names a real date (YYYY-MM-DD) or not; nothing
// when the query asks for no day.
struct DailyQuery {
    std::string day;
    bool valid = false;
};
std::optional<DailyQuery> DailyOf(const HttpRequest& request) {
    const auto query = ParseFormBody(request.query);
    if (!query) return std::nullopt;
    const auto day = FirstValue(*query, "daily");
    if (!day) return std::nullopt;
    DailyQuery q{*day, false};
    const std::string& d = q.day;
    const bool shape = d.size() == 10 && d[4] == '-' && d[7] == '-' &&
                       std::all_of(d.begin(), d.end(), [](char c) { return c == '-' || std::isdigit(static_cast<unsigned char>(c)); });
    if (shape) {
        const std::chrono::year_month_day date{std::chrono::year(std::stoi(d.substr(0, 4))),
                                               std::chrono::month(static_cast<unsigned>(std::stoi(d.substr(5, 2)))),
                                               std::chrono::day(static_cast<unsigned>(std::stoi(d.substr(8, 2))))};
        // The calendar has the last word: 2023-02-29 has the right shape but stays invalid, while
        // 2024-02-29 is valid.
        q.valid = date.ok();
    }
    return q;
}

// Quotes at most 40 bytes of what was asked, so a long query value is not echoed back whole.
HttpResponse BadDay(const std::string& day) {
    return JsonMessage(400, true, "daily takes a date as YYYY-MM-DD, not \"" + day.substr(0, 40) + "\".");
}

std::string Lowercase(std::string text) {
    // The cast matters: std::tolower is undefined for negative values, which bytes above 127 are
    // where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The recording's plain bytes from the body as sent: plain, or gzip (Content-Encoding).
// Nothing, with the refusal in `refusal`, when it cannot be taken.
std::optional<std::string> RecordingOf(const HttpRequest& request, size_t maxBytes, HttpResponse& refusal) {
    std::string encoding = Lowercase(request.Header("Content-Encoding"));
    // A header of blanks only yields npos here, which erases everything; the next line then gets
    // npos + 1 = 0 and leaves it empty. So a blank or absent header means a plain body, and " GZIP
    // " becomes "gzip".
    encoding.erase(0, encoding.find_first_not_of(" \t"));
    encoding.erase(encoding.find_last_not_of(" \t") + 1);
    const std::string tooLarge = "The run is larger than the " + std::to_string(maxBytes) + " bytes allowed.";
    if (encoding.empty() || encoding == "identity") {
        // The comma expression fills the caller's refusal first and then returns nullopt. A body
        // of exactly maxBytes is still taken.
        if (request.body.size() > maxBytes) return refusal = JsonMessage(413, true, tooLarge), std::nullopt;
        return request.body;
    }
    if (encoding != "gzip") return refusal = JsonMessage(415, true, "Send the run plain or gzip-compressed."), std::nullopt;
    // A gzip body is judged by what it unpacks to; its compressed size is not compared with
    // maxBytes here.
    Unpacked unpacked = Gunzip(request.body, maxBytes);
    if (unpacked.outcome == Unpacked::Outcome::TooLarge) return refusal = JsonMessage(413, true, tooLarge), std::nullopt;
    if (unpacked.outcome != Unpacked::Outcome::Ok)
        return refusal = JsonMessage(400, true, "The run's gzip data is damaged."), std::nullopt;
    // A member of a local is not moved by a plain return, so without std::move the whole recording
    // would be copied.
    return std::move(unpacked.bytes);
}

// Takes the recording as gzip and passes it on untouched to clients that accept that, unpacking it
// for the others. Vary is set on both forms, or a shared cache could hand gzip bytes to a client
// that cannot read them.
HttpResponse RecordingAnswer(const HttpRequest& request, const std::string& gzip, size_t maxBytes) {
    HttpResponse res;
    res.contentType = "text/plain; charset=utf-8";
    res.headers = {{"Vary", "Accept-Encoding"}, {"X-Content-Type-Options", "nosniff"}};
    if (StaticFiles::Accepts(request, "gzip")) {
        res.headers.emplace_back("Content-Encoding", "gzip");
        res.body = gzip;
        return res;
    }
    Unpacked plain = Gunzip(gzip, maxBytes);
    if (plain.outcome != Unpacked::Outcome::Ok) return PlainText(500, "Internal error.\n");
    res.body = std::move(plain.bytes);
    return res;
}

constexpr const char* kNoVerifiedRun = "No verified run is kept for this match.";

}  // namespace

// Cuts the parameters off at the first ';', trims blanks and compares without case, so
// "Application/X-WWW-Form-Urlencoded ; charset=utf-8" counts as a form. Without a ';', find gives
// npos and substr keeps the whole text.
bool IsFormContentType(const std::string& contentType) {
    std::string type = contentType.substr(0, contentType.find(';'));
    const size_t begin = type.find_first_not_of(" \t");
    // An empty type stops here; substr would throw if it were given npos as its start.
    if (begin == std::string::npos) return false;
    type = type.substr(begin, type.find_last_not_of(" \t") - begin + 1);
    return EqualsIgnoringCase(type, "application/x-www-form-urlencoded");
}

// The options are copied, but the store is held by reference and must outlive the handlers.
// databaseAnswers must be callable, since Health calls it unchecked; errorLog may be empty. Season
// boards, recordings and daily boards all get the same boardCacheMs.
LeaderboardHandlers::LeaderboardHandlers(const ServerOptions& options, ScoreStore& store,
                                         std::function<bool()> databaseAnswers, LogSink errorLog)
    : options_(options), store_(store), databaseAnswers_(std::move(databaseAnswers)),
      limiter_(options.postsPerMinute, options.ipv6PrefixBits), board_(std::chrono::milliseconds(options.boardCacheMs)),
      runs_(std::chrono::milliseconds(options.boardCacheMs), kKeptRuns),
      dailyBoards_(std::chrono::milliseconds(options.boardCacheMs), kKeptDailyBoards), errorLog_(std::move(errorLog)) {}

// Endpoint names are appended straight to basePath, so it must end in a slash. A known path with
// the wrong method falls through to NotFound, as do / and the web build's paths while no build is
// served.
LeaderboardHandlers::Route LeaderboardHandlers::RouteOf(const HttpRequest& request) const {
    const std::string& base = options_.basePath;
    // HEAD gets the same answer as GET, body included; the HTTP server drops the body when writing
    // but keeps its length.
    const bool reads = request.method == "GET" || request.method == "HEAD";
    if (request.method == "POST" && request.path == base + "add") return Route::Add;
    if (request.method == "POST" && request.path == base + "run") return Route::SaveRun;
    if (reads && request.path.rfind(base + "run/", 0) == 0) return Route::RunRecording;
    if (reads && request.path == base + "get") return Route::Get;
    if (reads && request.path == base + "board") return Route::Board;
    if (reads && (request.path == base + "health" || request.path == "/healthz")) return Route::Health;
    if (web_ && StaticFiles::Covers(request.path)) return Route::WebBuild;
    if (web_ && reads && request.path == "/") return Route::Home;
    return Route::NotFound;
}

std::optional<HttpResponse> LeaderboardHandlers::AnswerAtOnce(Route route, const HttpRequest& request) {
    switch (route) {
        case Route::Add:
        // Left to Handle even when the rate limit or a bad form would refuse the post without the
        // store, so those checks are made in one place and once per post.
        case Route::SaveRun: return std::nullopt;
        case Route::WebBuild: return std::nullopt;  // files may wait on the disk
        case Route::Get:
            if (const auto daily = DailyOf(request)) {
                if (!daily->valid) return BadDay(daily->day);
                if (const auto body = dailyBoards_.Peek(daily->day)) return JsonBoard(*body);
                return std::nullopt;
            }
            // The kind must be chosen just as Get and Board choose it, or this would look at
            // another entry than the one they fill.
            if (const auto body = board_.Peek(VerifiedOnly(request) ? BoardCache::Kind::VerifiedJson : BoardCache::Kind::Json))
                return JsonBoard(*body);
            return std::nullopt;
        case Route::Board:
            if (const auto page = board_.Peek(VerifiedOnly(request) ? BoardCache::Kind::VerifiedHtml : BoardCache::Kind::Html))
                return HtmlBoard(*page);
            return std::nullopt;
        case Route::RunRecording:
            // Unpacking for a client that takes no gzip is left to the request threads.
            if (!StaticFiles::Accepts(request, "gzip")) return std::nullopt;
            // The client takes gzip at this point, so a kept recording goes out as it is, with no
            // unpacking on the network thread.
            return CachedRun(request);
        // Health, Home and NotFound land here, and none of them touches the store. A new route
        // that may wait needs its own case above, or it would hold up a network thread.
        default: return Handle(route, request);
    }
}

HttpResponse LeaderboardHandlers::Handle(Route route, const HttpRequest& request) {
    try {
        switch (route) {
            case Route::Add: return Add(request);
            case Route::SaveRun: return SaveRun(request);
            case Route::Get: return Get(request);
            case Route::RunRecording: return RunRecording(request);
            case Route::Board: return Board(request);
            case Route::Health: return Health(request);
            // RouteOf gives this route only when web_ is set; a caller passing the route itself
            // must make sure of the same.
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

// A submission refused for its content comes back as 200 with error set to true, so clients must
// read that field; only the rate limit (429) and a store failure (503) show in the status. The
// limiter is asked first, so malformed posts are subject to it too.
HttpResponse LeaderboardHandlers::Add(const HttpRequest& request) {
    if (!limiter_.Allow(request.remoteAddress))
        return JsonMessage(429, true, "Too many scores sent from your address; please wait a minute.");
    if (!IsFormContentType(request.Header("Content-Type")))
        return JsonMessage(200, true, "The score must be sent as a web form.");
    const auto fields = ParseFormBody(request.body);
    if (!fields) return JsonMessage(200, true, "The submission could not be read.");
    // A field that was not sent goes in as nullopt, and CheckSubmission supplies either the entry
    // or the refusal text.
    const SubmissionForm form{FirstValue(*fields, "match_id"), FirstValue(*fields, "username"),
                              FirstValue(*fields, "score")};
    const CheckedSubmission checked = CheckSubmission(form, options_.maxScore);
    if (!checked.entry) return JsonMessage(200, true, checked.refusal);
    try {
        const SaveResult saved = store_.Save(options_.season, *checked.entry);
        // A resend after a lost answer is a success; another name or score under that id is not.
        if (saved.duplicate && saved.sameEntry) return JsonMessage(200, false, "already saved");
        if (saved.duplicate) return JsonMessage(200, true, "This match was already sent; its first score stays.");
        // Only a new entry gets this far, since a duplicate changes no board. Without this the
        // sender could miss the new score until the cached copy went stale. The daily boards are
        // not cleared here.
        board_.Invalidate();
        return JsonMessage(200, false,
                           "Score saved: place " + std::to_string(saved.place) + " of " + std::to_string(saved.total));
    } catch (const StoreError& e) {
        if (errorLog_) errorLog_(std::string("add failed: ") + e.what());
        return JsonMessage(503, true, kUnavailable);
    }
}

// The cheap checks come before the wait for a slot, so a post without a usable match id or body
// never occupies one. The limiter is the one Add uses: a match that sends its score and its run
// asks it twice.
HttpResponse LeaderboardHandlers::SaveRun(const HttpRequest& request) {
    if (!limiter_.Allow(request.remoteAddress))
        return JsonMessage(429, true, "Too many scores sent from your address; please wait a minute.");
    const auto query = ParseFormBody(request.query);
    const auto matchId = query ? FirstValue(*query, "match_id") : std::nullopt;
    if (!matchId || !IsValidMatchId(*matchId))
        return JsonMessage(400, true, "A run is sent as run?match_id= with the match id of its score.");
    if (request.body.empty()) return JsonMessage(400, true, "The run is empty.");
    // Each run in the works holds its bytes a few times over: only a few at once.
    if (!runSlots_.try_acquire_for(std::chrono::milliseconds(options_.dbTimeoutMs))) return Busy();
    // Gives the slot back on every way out, early refusals and exceptions included; a leaked slot
    // would lower the limit for good. It must be declared only after the slot was acquired.
    struct Slot {
        std::counting_semaphore<>& slots;
        ~Slot() { slots.release(); }
    } slot{runSlots_};
    HttpResponse refusal;
    const auto recording = RecordingOf(request, options_.maxRunBytes, refusal);
    if (!recording) return refusal;
    // Size and hash are those of the plain bytes, so one recording has the same values whether it
    // was sent plain or as gzip.
    RunUpload run{*matchId, {}, static_cast<int64_t>(recording->size()), Sha256Hex(*recording)};
    // A gzip body has just been unpacked successfully, so it is stored as sent. A header with
    // blanks around the word fails this stricter comparison, and the run is simply packed again.
    run.gzip = EqualsIgnoringCase(request.Header("Content-Encoding"), "gzip") ? request.body : Gzip(*recording);
    try {
        switch (store_.SaveRun(run)) {
            case RunSaved::Stored: return JsonMessage(200, false, "Run saved; it is checked shortly.");
            case RunSaved::AlreadyStored: return JsonMessage(200, false, "already saved");
            case RunSaved::Conflict: return JsonMessage(409, true, "Another run was already sent for this match.");
            case RunSaved::UnknownMatch:
                return JsonMessage(404, true, "No score was sent for this match; a run follows its score.");
        }
    } catch (const StoreError& e) {
        if (errorLog_) errorLog_(std::string("run failed: ") + e.what());
    }
    // Reached after a logged StoreError, or if the store returns a result that has no case above.
    return JsonMessage(503, true, kUnavailable);
}

// Returns a finished answer for a kept recording or an impossible id, and nullopt when the store
// must be asked. The 4 is the length of "run/": with a base of /lb/, /lb/run/abc is cut at 4 + 4 =
// 8, leaving abc. The path must have passed RouteOf, which checks that prefix.
std::optional<HttpResponse> LeaderboardHandlers::CachedRun(const HttpRequest& request) {
    const std::string matchId = request.path.substr(options_.basePath.size() + 4);
    if (!IsValidMatchId(matchId)) return JsonMessage(404, true, kNoVerifiedRun);
    if (const auto gzip = runs_.Peek(matchId)) return RecordingAnswer(request, *gzip, options_.maxRunBytes);
    return std::nullopt;
}

HttpResponse LeaderboardHandlers::RunRecording(const HttpRequest& request) {
    // Looks again because another thread may have kept the run since, and because clients without
    // gzip skipped the cache in AnswerAtOnce. It also answers invalid ids, so the id below needs
    // no second check.
    if (auto cached = CachedRun(request)) return std::move(*cached);
    const std::string matchId = request.path.substr(options_.basePath.size() + 4);
    try {
        auto gzip = store_.VerifiedRun(matchId);
        // A miss is not kept, so a run verified later is found by the next request.
        if (!gzip) return JsonMessage(404, true, kNoVerifiedRun);
        // Shared ownership keeps the bytes alive for this answer even if the cache drops the entry
        // meanwhile.
        auto kept = std::make_shared<const std::string>(std::move(*gzip));
        runs_.Keep(matchId, kept);
        return RecordingAnswer(request, *kept, options_.maxRunBytes);
    } catch (const StoreError& e) {
        if (errorLog_) errorLog_(std::string("run recording failed: ") + e.what());
        return JsonMessage(503, true, kUnavailable);
    }
}

// Expects a day that DailyOf found valid, so that made-up dates do not take up the few kept
// boards. Two requests that miss together both ask the store, and each keeps its result.
HttpResponse LeaderboardHandlers::DailyBoard(const std::string& day) {
    if (const auto body = dailyBoards_.Peek(day)) return JsonBoard(*body);
    try {
        auto body = std::make_shared<const std::string>(DailyBoardJson(day, store_.DailyTop(day, options_.boardSize)));
        dailyBoards_.Keep(day, body);
        return JsonBoard(*body);
    } catch (const StoreError& e) {
        if (errorLog_) errorLog_(std::string("daily board failed: ") + e.what());
        return JsonMessage(503, true, kUnavailable);
    }
}

HttpResponse LeaderboardHandlers::Get(const HttpRequest& request) {
    // A daily query is settled before verified is looked at, so daily=2024-05-01&verified=1 gives
    // the whole daily board.
    if (const auto daily = DailyOf(request)) return daily->valid ? DailyBoard(daily->day) : BadDay(daily->day);
    const bool verified = VerifiedOnly(request);
    const BoardFilter filter = verified ? BoardFilter::VerifiedOnly : BoardFilter::NotFailed;
    try {
        // Kind and filter both follow from verified and must stay paired, or one list would be
        // cached under the other's kind. The lambda does the store query for the cache, and a
        // StoreError from it is what the catch below answers.
        return JsonBoard(*board_.Get(verified ? BoardCache::Kind::VerifiedJson : BoardCache::Kind::Json, [this, filter] {
            return BoardJson(options_.season, store_.Top(options_.season, options_.boardSize, filter));
        }));
    } catch (const StoreError& e) {
        if (errorLog_) errorLog_(std::string("get failed: ") + e.what());
        return JsonMessage(503, true, kUnavailable);
    }
}

// Works like Get but ignores a daily field, and reports a store failure as plain text because
// people read this page in a browser.
HttpResponse LeaderboardHandlers::Board(const HttpRequest& request) {
    const bool verified = VerifiedOnly(request);
    const BoardFilter filter = verified ? BoardFilter::VerifiedOnly : BoardFilter::NotFailed;
    try {
        return HtmlBoard(*board_.Get(verified ? BoardCache::Kind::VerifiedHtml : BoardCache::Kind::Html, [this, filter, verified] {
            return BoardPage(options_.season, store_.Top(options_.season, options_.boardSize, filter), verified);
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

// SaveRun also answers with this when no run slot comes free in time. Retry-After is in seconds.
HttpResponse LeaderboardHandlers::Busy() {
    HttpResponse res = JsonMessage(503, true, "The leaderboard is busy right now; please try again in a moment.");
    res.headers.emplace_back("Retry-After", "1");
    return res;
}

}  // namespace leaderboard
